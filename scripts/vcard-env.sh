# Sourced, not run: . scripts/vcard-env.sh <build dir>
# Makes the virtual card's control device "korbello" exist for every ALSA
# program started from this shell (amixer, alsamixer, the mixer) by adding
# the card's generated configuration to the files alsa-lib reads.
# alsa-lib takes ALSA_CONFIG_PATH as a colon-separated list of files that
# replaces its default, so the system's alsa.conf comes first.

korbello_vcard_dir="${1:?usage: . scripts/vcard-env.sh <build dir>}/vcard"
if [ ! -r "$korbello_vcard_dir/korbello.conf" ]; then
  echo "vcard-env.sh: $korbello_vcard_dir/korbello.conf is missing; build the project first." >&2
  unset korbello_vcard_dir
  return 1
fi
korbello_vcard_conf="$(cd "$korbello_vcard_dir" && pwd)/korbello.conf"
case ":${ALSA_CONFIG_PATH:-}:" in
  *":$korbello_vcard_conf:"*) ;;
  *) export ALSA_CONFIG_PATH="${ALSA_CONFIG_PATH:-/usr/share/alsa/alsa.conf}:$korbello_vcard_conf" ;;
esac
unset korbello_vcard_dir korbello_vcard_conf
