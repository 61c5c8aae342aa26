#!/usr/bin/env bash
# The layering check refuses each include that reaches above its file's layer and lets the
# ones below it pass: a tree of one file with one include each, checked by cmake/CheckLayers.cmake.
# Usage: layering-rules.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check FILE INCLUDED refused|allowed
check() {
  local file=$1 included=$2 want=$3 tree out status=0
  tree=$(mktemp -d "$work/tree.XXXXXX")
  mkdir -p "$tree/$(dirname "$file")"
  printf '#include "%s"\n' "$included" > "$tree/$file"
  out=$(cmake -DLC_SOURCE_ROOT="$tree" -P "$source_dir/cmake/CheckLayers.cmake" 2>&1) || status=$?
  if [[ $want == refused ]]; then
    if [[ $status == 0 || $out != *"$file: #include \"$included\""* ]]; then
      echo "FAIL: $file including $included was not refused: $out" >&2
      failures=$((failures + 1))
    fi
  elif [[ $status != 0 ]]; then
    echo "FAIL: $file including $included was refused: $out" >&2
    failures=$((failures + 1))
  fi
}

for feature in account content invest rewards wallet; do
  check "src/$feature/Page.cpp" app/AppDelegate.h refused
  check "src/$feature/Page.h" app/AppConfig.h refused
done
check src/account/Page.cpp app/KT_MyTabBarController.h refused
check src/wallet/Page.cpp invest/InvestCenter.h refused
check src/wallet/Page.cpp invest/KT_ProductDetailViewController.h allowed
check src/wallet/Page.cpp wallet/Other.h allowed
check src/account/Page.cpp net/AppConfig.h allowed
check src/account/Page.cpp ui/AppTabs.h allowed
check src/account/Page.cpp uikit/Window.h allowed
check src/ui/Piece.cpp app/AppDelegate.h refused
check src/ui/Piece.cpp account/AccountLook.h refused
check src/ui/Piece.cpp net/ServiceConfig.h allowed
check src/net/Names.cpp ui/Session.h refused
check src/platform/uikit/View.cpp app/AppDelegate.h refused
check src/platform/uikit/View.cpp foundation/Value.h allowed
check src/platform/foundation/Value.cpp uikit/View.h refused
check src/app/AppDelegate.cpp account/AccountLook.h allowed

if ((failures > 0)); then exit 1; fi
echo "every include was judged as its layer says"
