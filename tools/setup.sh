# Shared by run.sh and test.sh: installs the Debian packages the build needs
# when any is missing. Quiet when everything is present.

# The system dictionary is made from mecab-ipadic, libkkc-data (read with
# libmarisa), juman-dic, canna, canna-shion and skkdic; the reference
# dictionaries from edict; the kanji information from kanjidic; spelling
# candidates come from hunspell with its American English dictionary; the
# postal-code dictionary from skkdic-extra's list of Japan Post's codes,
# whose addresses MeCab reads.
QUIB_PACKAGES=(cmake ninja-build g++ lld pkg-config ccache libgtest-dev libmd-dev
               mecab-ipadic libmecab-dev mecab-ipadic-utf8 libkkc-data libmarisa-dev juman-dic
               canna canna-shion libgtk2.0-dev libgtk-3-dev xvfb xauth xdotool xclip
               fonts-ipafont-gothic fonts-ipafont-mincho tmux skkdic skkdic-extra mecab edict
               kanjidic libhunspell-dev hunspell-en-us clang-14 libclang-rt-14-dev
               xfonts-shinonome libfreetype-dev)

quib_ensure_packages() {
  local missing=() p
  for p in "${QUIB_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      sudo="sudo"
    else
      echo "missing packages: ${missing[*]} (run as root to install them)" >&2
      return 1
    fi
  fi
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # Only canna's dictionaries and dumper are used: its server stays off.
  echo "canna canna/run_cannaserver boolean false" | $sudo debconf-set-selections
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# quib_build DIR [cmake options...]: configures (once) and builds quietly
# (every target, or those QUIB_BUILD_TARGETS lists); the build log (DIR.log,
# or QUIB_BUILD_LOG) is shown only when the build fails.
quib_build() {
  local dir=$1
  shift
  local log="${QUIB_BUILD_LOG:-$dir.log}"
  mkdir -p "$(dirname "$dir")"
  # Configure on first use, and again whenever the options change.
  local options="$*"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.quib-options" 2>/dev/null)" != "$options" ]; then
    if ! cmake -S . -B "$dir" -G Ninja "$@" >"$log" 2>&1; then
      cat "$log" >&2
      return 1
    fi
    printf '%s' "$options" >"$dir/.quib-options"
  fi
  local targets=()
  [ -n "${QUIB_BUILD_TARGETS:-}" ] && targets=(--target ${QUIB_BUILD_TARGETS})
  if ! cmake --build "$dir" "${targets[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    return 1
  fi
}

# quib_build_target DIR TARGET: builds one more target of a configured
# build folder, quietly like quib_build.
quib_build_target() {
  local dir=$1 target=$2
  local log="${QUIB_BUILD_LOG:-$dir.log}"
  if ! cmake --build "$dir" --target "$target" >"$log" 2>&1; then
    cat "$log" >&2
    return 1
  fi
}
