# Exactly the two toggles the two presses asked for.
log="$1/log.txt"
toggles=$(grep -c "^Toggling full screen" "$log")
[ "$toggles" -eq 2 ] || { echo "full screen was toggled $toggles times, not twice"; exit 1; }
