# Debian package: see below
