# Shared by the packaging tests (sourced): a scratch folder removed on exit, failing with a
# message, installing the build into a fresh prefix, making and unpacking its packages,
# comparing file lists, the example session of the README run by a host that is not the
# build's, and a search for build paths in files.
#
# The test scripts take BUILD_DIR SOURCE_DIR first; CMAKE and CPACK name the tools to use.
set -euo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ferrule-packaging.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# What the builds outside the tree compile with: as the project's own code, no warning.
# shellcheck disable=SC2034 # read by the scripts that source this one
warning_flags="-Wall -Wextra -Wshadow -Werror"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# install_build BUILD_DIR PREFIX: `cmake --install` with stripped binaries, as packages are.
install_build() {
  "$CMAKE" --install "$1" --prefix "$2" --strip >"$scratch/install.log" ||
    fail "cmake --install $1 failed: $(cat "$scratch/install.log")"
}

# make_packages BUILD_DIR FOLDER [CPACK ARGS...]: cpack's packages of the build in FOLDER.
make_packages() {
  local build_dir=$1 folder=$2
  shift 2
  "$CPACK" --config "$build_dir/CPackConfig.cmake" -B "$folder" "$@" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
}

# unpack ARCHIVE FOLDER: ARCHIVE (a zip or a tarball) unpacked into FOLDER.
unpack() {
  (cd "$2" && "$CMAKE" -E tar xf "$1") || fail "cannot unpack $1"
}

# same_files WHAT EXPECTED LISTING: LISTING (one path a line, folders left out) holds the
# paths of EXPECTED, in any order.
same_files() {
  diff -u <(sort <<<"$2") <(sort <<<"$3") || fail "$1 holds other files"
}

# run_example HOST EXAMPLES SOURCE_DIR [EMULATOR]: the README's example session of the folder
# EXAMPLES (session.txt over movie.xml) run by HOST, compared with its golden output
# (tests/app/run/run_script_test.cmake).
run_example() {
  "$CMAKE" "-DHOST=$1" "-DSCRIPT=$2/session.txt" "-DARGS=--settings|movie.xml" \
    "-DEXPECTED=$3/tests/scripts/example_session.expected" "-DEMULATOR=${4:-}" \
    -P "$3/tests/app/run/run_script_test.cmake" || fail "the example session of $2 run by $1 differs"
}

# shipped_documents SOURCE_DIR: the paths under share/doc/ferrule/ of an install of SOURCE_DIR
# (Linux): LICENSE, README.md, CHANGELOG.md, Debian's copyright and changelog.gz, the Markdown
# and pictures of docs/ and everything of examples/.
shipped_documents() {
  printf 'share/doc/ferrule/%s\n' LICENSE README.md CHANGELOG.md copyright changelog.gz
  (cd "$1" && find docs -maxdepth 1 -type f \( -name '*.md' -o -name '*.png' \) &&
    find examples -type f) | sed 's|^|share/doc/ferrule/|'
}

# no_build_paths TREE BUILD_DIR SOURCE_DIR: no file under TREE names the build or the source
# folder (an absolute path there would break the install anywhere else).
no_build_paths() {
  local leaks
  leaks=$(grep -rlF -e "$(realpath "$2")" -e "$(realpath "$3")" "$1" || true)
  [ -z "$leaks" ] || fail "files name the build or source folder: $leaks"
}

# no_gnu_runtime OBJDUMP FOLDER: no DLL or EXE under FOLDER is a GNU runtime DLL
# (libstdc++, libgcc_s, libwinpthread) or imports one (OBJDUMP -p); each imports something.
no_gnu_runtime() {
  local objdump=$1 folder=$2 module imports gnu='^lib(stdc\+\+|gcc_s|winpthread)[^/]*\.dll$'
  local found
  found=$(find "$folder" -type f -iname 'lib*.dll' -printf '%f\n' | grep -iE "$gnu" || true)
  [ -z "$found" ] || fail "$folder holds the GNU runtime: $found"
  while IFS= read -r -d '' module; do
    imports=$("$objdump" -p "$module" | sed -n 's/^\s*DLL Name: //p' | tr -d '\r')
    [ -n "$imports" ] || fail "objdump -p finds no imports in $module"
    found=$(grep -iE "$gnu" <<<"$imports" || true)
    [ -z "$found" ] || fail "$(basename "$module") imports the GNU runtime: $found"
  done < <(find "$folder" -type f \( -iname '*.dll' -o -iname '*.exe' \) -print0)
}
