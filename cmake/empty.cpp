// Placeholder translation unit for a source group that has no files yet.
