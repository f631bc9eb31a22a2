#!/usr/bin/env python3
"""tools/accuracy's clause-boundary agreement: an answer that puts a mark
between clauses into the clause beside it agrees, one that cuts a word
elsewhere does not."""
import importlib.machinery
import importlib.util
import os
import sys
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools',
                    'accuracy')
loader = importlib.machinery.SourceFileLoader('accuracy', TOOL)
spec = importlib.util.spec_from_loader('accuracy', loader)
accuracy = importlib.util.module_from_spec(spec)
loader.exec_module(accuracy)


def ends(clauses):
    return accuracy.clause_ends(clauses.split('|'))


class SameCuts(unittest.TestCase):
    def test_marks_count_in_either_clause_beside_them(self):
        cases = [
            # expected, answer, agree
            ('よると|、', 'よると、', True),
            ('よると|、', 'よる|と、', False),
            ('あれば|、|ひろう|かみ', 'あれば、|ひろう|かみ', True),
            ('あれば|、|ひろう|かみ', 'あれば|、ひろう|かみ', True),
            ('あれば|、|ひろう|かみ', 'あれば、ひろう|かみ', False),   # a cut lost
            ('「|みちゃ|だめ|」', '「みちゃ|だめ」', True),
            ('いく|？', 'いく？', True),
            ('きょう|は', 'きょうは', False),                          # no mark: a real cut
            ('あんどれ・|ぷれびん', 'あんどれ|・|ぷれびん', True),
            ('えー|と', 'えーと', False),                              # ー is part of a word
            ('１|しゅうかん', '１しゅうかん', False),                  # a digit is no mark
        ]
        for expected, got, agree in cases:
            reading = expected.replace('|', '')
            self.assertEqual(got.replace('|', ''), reading)
            self.assertEqual(agree, accuracy.same_cuts(reading, ends(got), ends(expected)),
                             '%s against %s' % (got, expected))

    def test_ends_past_the_reading_are_compared_as_they_are(self):
        self.assertFalse(accuracy.same_cuts('あ、', [1, 5], [1, 2]))
        self.assertTrue(accuracy.same_cuts('あ、', [1, 5], [1, 5]))


if __name__ == '__main__':
    sys.exit(unittest.main())
