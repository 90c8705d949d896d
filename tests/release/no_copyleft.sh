#!/usr/bin/env bash
# Checks that programs and installed jwwgaibu packages carry no copyleft maths library: no
# libquadmath, MPFR or GMP symbol in a program or in the package's archives, no such library
# among a program's shared libraries, and no such library or absolute path in the package's
# exported link interface (a consumer must link on any machine, with any compiler version).
# Statically linked Windows programs are checked from their link maps by
# dist/third-party-notices.sh when their release archive is made.
#
#   tests/release/no_copyleft.sh [--program FILE]... [--package PREFIX]...
set -euo pipefail

copyleft_symbols='^_?(sinq|cosq|atan2q|fmaq|fabsq|rintq|fmodq|mpfr_[a-z_0-9]+|__gmp[a-z_0-9]+)$'
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

symbols_of() {  # every symbol name a program or archive holds or refers to, one per line
  strings -a "$1" | grep -E "$copyleft_symbols" || true
}

while (($#)); do
  case $1 in
    --program)
      found=$(symbols_of "$2")
      [[ -z $found ]] || fail "$2 refers to $(echo $found)"
      if ldd "$2" >/dev/null 2>&1 && ldd "$2" | grep -E 'quadmath|mpfr|gmp'; then fail "$2 loads a copyleft library"; fi
      echo "checked program $2"
      ;;
    --package)
      cmake_dir=$2/lib/cmake/jwwgaibu
      [[ -d $cmake_dir ]] || { fail "no package under $2"; shift 2; continue; }
      for archive in "$2"/lib/lib*.a; do
        found=$(symbols_of "$archive")
        [[ -z $found ]] || fail "$archive refers to $(echo $found)"
      done
      interface=$(grep -h 'INTERFACE_LINK_LIBRARIES' "$cmake_dir"/*.cmake || true)
      if grep -E -i 'quadmath|mpfr|gmp' <<<"$interface"; then fail "link interface names a copyleft library"; fi
      if grep -E '(^|[";])/' <<<"$interface"; then fail "link interface names an absolute path"; fi
      echo "checked package $2: link interface $(sed 's/^ *//' <<<"$interface" | xargs)"
      ;;
    *) echo "usage: $0 [--program FILE]... [--package PREFIX]..." >&2; exit 64 ;;
  esac
  shift 2
done
((failures == 0))
