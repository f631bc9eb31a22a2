# Shared by run.sh and test.sh: installs the Debian packages the build needs
# when any is missing. Quiet when everything is present.

# The system dictionary is made from mecab-ipadic, NAIST-jdic
# (mecab-naist-jdic-eucjp), libkkc-data (read with libmarisa), juman-dic,
# canna, canna-shion and skkdic; the reference
# dictionaries from edict; the kanji information from kanjidic; spelling
# candidates come from hunspell with its American English dictionary; the
# postal-code dictionary from skkdic-extra's list of Japan Post's codes,
# whose addresses MeCab reads. The core's warm list is found by profiling
# the core under valgrind's callgrind (tools/mkwarm).
QUIB_PACKAGES=(cmake ninja-build g++ lld pkg-config ccache libgtest-dev libmd-dev
               mecab-ipadic libmecab-dev mecab-ipadic-utf8 mecab-naist-jdic-eucjp libkkc-data
               libmarisa-dev juman-dic
               canna canna-shion libgtk2.0-dev libgtk-3-dev xvfb xauth xdotool xclip
               fonts-ipafont-gothic fonts-ipafont-mincho tmux skkdic skkdic-extra mecab edict
               kanjidic libhunspell-dev hunspell-en-us clang-14 libclang-rt-14-dev
               xfonts-shinonome libfreetype-dev valgrind)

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
  # NAIST-jdic is read as data only, but installing it makes it MeCab's
  # default dictionary (EUC-JP, by its higher priority): the tools that run
  # mecab without naming a dictionary keep mecab-ipadic's UTF-8 one.
  $sudo update-alternatives --quiet --set mecab-dictionary /var/lib/mecab/dic/ipadic-utf8
}

# The release build's options (run.sh); test.sh builds the data generators
# of the same folder, which its sanitizer builds run.
QUIB_RELEASE_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_TESTS=OFF)

# quib_build DIR [cmake options...]: configures (once) and builds quietly
# (every target, or those QUIB_BUILD_TARGETS lists); the build log (DIR.log,
# or QUIB_BUILD_LOG) is shown only when the build fails.
# The C++ compiler a configured tree was made with, and the one the options
# (or CXX) ask for, each as its real path.
quib_tree_compiler() {
  local path
  path=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt")
  realpath -q "$path" || echo "$path"
}
quib_wanted_compiler() {
  local want=${CXX:-c++} option
  for option in "$@"; do
    case $option in -DCMAKE_CXX_COMPILER=*) want=${option#*=} ;; esac
  done
  realpath -q "$(command -v "$want")" || echo "$want"
}

quib_build() {
  local dir=$1
  shift
  local log="${QUIB_BUILD_LOG:-$dir.log}"
  mkdir -p "$(dirname "$dir")"
  # Configure on first use, and again whenever the options change.
  local options="$*"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.quib-options" 2>/dev/null)" != "$options" ]; then
    # CMake cannot change a tree's compiler: asked to, it drops its cache
    # and configures again without the options given here. A tree made by
    # another compiler is made again from nothing.
    if [ -f "$dir/CMakeCache.txt" ] && [ "$(quib_tree_compiler "$dir")" != "$(quib_wanted_compiler "$@")" ]; then
      rm -rf "$dir"
    fi
    if ! cmake -S . -B "$dir" -G Ninja "$@" >"$log" 2>&1; then
      cat "$log" >&2
      return 1
    fi
    printf '%s' "$options" >"$dir/.quib-options"
  fi
  local targets=()
  [ -n "${QUIB_BUILD_TARGETS:-}" ] && targets=(--target ${QUIB_BUILD_TARGETS})
  if ! quib_build_steps "$log" "$dir" "${targets[@]}"; then
    cat "$log" >&2
    return 1
  fi
}

# quib_build_steps LOG DIR [cmake --build options...]: builds into LOG and,
# when there is work, says so on standard error with the log's name and
# shows ninja's progress: one line rewritten in place on a terminal, a line
# every ten seconds otherwise. A build with nothing to do prints nothing.
quib_build_steps() {
  local log=$1 dir=$2
  shift 2
  cmake --build "$dir" "$@" 2>&1 | tee "$log" | quib_progress "$dir" "$log"
  return "${PIPESTATUS[0]}"
}

quib_progress() {
  local dir=$1 log=$2 terminal=0
  [ -t 2 ] && terminal=1
  awk -v dir="$dir" -v logfile="$log" -v terminal="$terminal" '
    function now() { return systime() }
    /^\[[1-9][0-9]*\/[0-9]+\] / {
      if (!started) {
        printf "building %s (log: %s)\n", dir, logfile > "/dev/stderr"
        started = 1; last = 0
      }
      line = $0
      if (terminal) {
        if (length(line) > 78) line = substr(line, 1, 75) "..."
        printf "\r\033[K%s", line > "/dev/stderr"
        fflush("/dev/stderr"); shown = 1
      } else if (now() - last >= 10) {
        print line > "/dev/stderr"; fflush("/dev/stderr"); last = now()
      }
    }
    END { if (terminal && shown) printf "\r\033[K" > "/dev/stderr" }'
}

# quib_build_target DIR TARGET: builds one more target of a configured
# build folder, quietly like quib_build.
quib_build_target() {
  local dir=$1 target=$2
  local log="${QUIB_BUILD_LOG:-$dir.log}"
  if ! quib_build_steps "$log" "$dir" --target "$target"; then
    cat "$log" >&2
    return 1
  fi
}

# quib_sources_newer STAMP: true when a file of the checkout (build folders,
# .git and docs left out) is newer than STAMP.
quib_sources_newer() {
  local newer
  newer=$(find . \( -path ./build -o -path './build-*' -o -path ./.git -o -path ./docs \) -prune \
    -o -newer "$1" -print -quit 2>/dev/null)
  [ -n "$newer" ]
}
