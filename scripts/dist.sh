#!/usr/bin/env bash
# Makes the source tarball korbello-<version>.tar.gz from a git checkout:
# its files as they are (uncommitted changes too, the ignored ones not),
# without .git. The tarball of a commit that is not a release (a version
# such as 0.82+git20270102.6ff3b53) gets a snapshot entry at the top of its
# debian/changelog, so that what is built from it, program and Debian
# package alike, says that version. The same files give the same tarball,
# byte for byte, whatever the umask or the time.
#   scripts/dist.sh <source dir> <output dir> <version> <version date YYYY-MM-DD>
# cmake --build build --target dist runs it with the build's version.
set -euo pipefail
SOURCE=$(cd "${1:?usage: dist.sh <source dir> <output dir> <version> <date>}" && pwd)
OUT=${2:?usage: dist.sh <source dir> <output dir> <version> <date>}
VERSION=${3:?usage: dist.sh <source dir> <output dir> <version> <date>}
DATE=${4:?usage: dist.sh <source dir> <output dir> <version> <date>}
NAME=korbello-$VERSION

git -C "$SOURCE" rev-parse --git-dir >/dev/null 2>&1 || { echo "dist.sh: $SOURCE is not a git checkout" >&2; exit 1; }
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT

mkdir "$STAGE/$NAME"
git -C "$SOURCE" ls-files -z --cached --others --exclude-standard |
  (cd "$SOURCE" && while IFS= read -r -d '' file; do
    # A file deleted but not yet committed is not part of the tree.
    [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
  done) | (cd "$SOURCE" && xargs -0 -r cp -P --parents -t "$STAGE/$NAME")

release=$(sed -n '1s/^korbello (\([^)]*\)-[^)-]*).*/\1/p' "$SOURCE/debian/changelog")
if [ "$VERSION" != "$release" ]; then
  # The sign-off of the newest entry, with the snapshot's own date.
  maintainer=$(sed -n 's/^ -- \(.*>\)  .*/\1/p;T;q' "$SOURCE/debian/changelog")
  commit=$(git -C "$SOURCE" rev-parse HEAD)
  { printf 'korbello (%s-1) UNRELEASED; urgency=medium\n\n' "$VERSION"
    printf '  * Snapshot of commit %s, after %s.\n\n' "$commit" "$release"
    printf ' -- %s  %s\n\n' "$maintainer" "$(LC_ALL=C date -u -R -d "$DATE")"
    cat "$SOURCE/debian/changelog"; } >"$STAGE/$NAME/debian/changelog"
fi

# Time stamps, owners and modes taken from nothing but the version.
epoch=${SOURCE_DATE_EPOCH:-$(date -u +%s -d "$DATE")}
tar -C "$STAGE" --sort=name --format=gnu --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --mode='u=rwX,go=rX' -cf - "$NAME" | gzip -9 -n >"$OUT/$NAME.tar.gz.partial"
mv "$OUT/$NAME.tar.gz.partial" "$OUT/$NAME.tar.gz"
echo "$OUT/$NAME.tar.gz"
