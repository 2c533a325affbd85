# Sourced by the batch benchmarks, with their arguments [BUILD_DIR] [WORKBOOKS]:
# the build folder, that many generated workbooks in $work/books (a temporary
# folder, removed at the end), and one cache folder for every run.
build=$(cd "${1:-build}" && pwd)
count=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache
"$build/bench/tablornis-make-workbooks" "$work/books" "$count" >/dev/null
