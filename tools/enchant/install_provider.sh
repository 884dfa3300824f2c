#!/usr/bin/env bash
# install_provider.sh MODULE PROVIDER_DIR [SYSTEM_ORDERING]: copies the Verbalyn provider module
# into Enchant's provider directory (write access there needed), then puts verbalyn first for
# every language in enchant.ordering of the user's Enchant configuration directory
# ($ENCHANT_CONFIG_DIR, else ${XDG_CONFIG_HOME:-~/.config}/enchant). The orderings Enchant already
# has (its own file, then the user's) are kept behind verbalyn.
set -euo pipefail
module=$1
provider_dir=$2
system_ordering=${3:-/usr/share/enchant-2/enchant.ordering}

if [[ ! -d "$provider_dir" ]]; then
  echo "install_provider: $provider_dir is no directory: is Enchant 2 installed?" >&2
  exit 1
fi
# A copy beside the target first, renamed over it, so that a running editor never loads half a file.
target=$provider_dir/enchant_verbalyn.so
cp "$module" "$target.new"
mv -f "$target.new" "$target"
echo "installed $target"

config_dir=${ENCHANT_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/enchant}
mkdir -p "$config_dir"
ordering=$config_dir/enchant.ordering
sources=()
[[ -f "$system_ordering" ]] && sources+=("$system_ordering")
[[ -f "$ordering" ]] && sources+=("$ordering")
# A later file's line for a tag replaces an earlier one's, as when Enchant reads them.
awk -F: '
  NF >= 2 && $1 != "" {
    if (!($1 in list)) order[++n] = $1
    list[$1] = substr($0, length($1) + 2)
  }
  END {
    if (!("*" in list)) { order[++n] = "*"; list["*"] = "" }
    for (i = 1; i <= n; ++i) {
      tag = order[i]
      line = tag ":verbalyn"
      count = split(list[tag], providers, ",")
      for (k = 1; k <= count; ++k) {
        name = providers[k]
        gsub(/^[ \t]+|[ \t\r]+$/, "", name)
        if (name != "" && name != "verbalyn") line = line "," name
      }
      print line
    }
  }' "${sources[@]}" /dev/null > "$ordering.new"
mv -f "$ordering.new" "$ordering"
echo "verbalyn first in $ordering"
