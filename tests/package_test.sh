#!/usr/bin/env bash
# Makes the Debian package from a build, unpacks it into a scratch folder
# (no system install) and runs the unpacked programs on bundled examples.
#   tests/package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null
deb=$(ls "$scratch"/package/*.deb)
dpkg-deb -x "$deb" "$scratch/root"
dpkg-deb -f "$deb" Package Version Section
[ -z "$(dpkg-deb -f "$deb" Depends)" ] || { echo "unexpected dependencies"; exit 1; }

# Debian's checker, where it is installed: no error and no warning.
if command -v lintian >/dev/null 2>&1; then
    status=0
    findings=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
    grep -v 'running with root privileges' <<<"$findings" || true
    [ "$status" -eq 0 ] || { echo "lintian finds errors or warnings"; exit 1; }
    echo "lintian: no error or warning"
fi

for program in pawn_reach pawn_sim pawn_quick task_count; do
    [ -x "$scratch/root/usr/bin/$program" ] || { echo "missing /usr/bin/$program"; exit 1; }
    [ -f "$scratch/root/usr/share/man/man1/$program.1.gz" ] || { echo "missing the page of $program"; exit 1; }
done

# Runs an unpacked program on an example; compares the answer file's bytes.
check() {
    local program=$1 example=$2 expected=$3 got
    got=$(bash "$source/tools/run_example.sh" "$scratch/root/usr/bin/$program" "$source/examples/$example" | od -An -c)
    if [ "$got" != "$(printf '%b' "$expected" | od -An -c)" ]; then
        echo "$program on $example: got $got"
        exit 1
    fi
}
check pawn_reach pawns/corner-trap.in 'YES\n'
check pawn_sim pawns/corner-trap.in 'NO'
check pawn_quick pawns/single-column.in 'NO\n'
check task_count solving/out-of-order.in '3\r\n'
echo "the unpacked package answers the examples"
