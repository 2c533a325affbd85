#!/usr/bin/env bash
# Runs COMMAND in a control group of its own, made below this process's
# groups, with a processor quota of CPUS processors and a memory limit of
# BYTES: in the version 1 hierarchies cpu and memory where the machine has
# them, else in the version 2 tree. Needs root. The group goes once COMMAND
# has ended; the exit status is COMMAND's.
#   in_control_group.sh NAME CPUS BYTES COMMAND...
set -euo pipefail
name=$1 cpus=$2 bytes=$3
shift 3
[ "$(id -u)" -eq 0 ] || { echo "in_control_group.sh: making a control group needs root" >&2; exit 1; }
groups=()
leave() {
    for group in "${groups[@]}"; do
        echo $$ >"$(dirname "$group")/cgroup.procs" 2>/dev/null || true
        rmdir "$group" 2>/dev/null || true
    done
}
trap leave EXIT
# The group of this process in a hierarchy: "cpu", "memory", or "" for version 2.
own_group() { awk -F: -v c="$1" '{ n = split($2, l, ","); for (i = 1; i <= n; i++) if (l[i] == c) print $3; if (c == "" && $1 == "0") print $3 }' /proc/self/cgroup; }
if [ -d /sys/fs/cgroup/cpu ] && [ -d /sys/fs/cgroup/memory ] && [ ! -f /sys/fs/cgroup/cgroup.controllers ]; then
    cpu=/sys/fs/cgroup/cpu$(own_group cpu)/$name
    memory=/sys/fs/cgroup/memory$(own_group memory)/$name
    mkdir "$cpu"; groups+=("$cpu")
    mkdir "$memory"; groups+=("$memory")
    echo 100000 >"$cpu/cpu.cfs_period_us"
    echo $((cpus * 100000)) >"$cpu/cpu.cfs_quota_us"
    echo "$bytes" >"$memory/memory.limit_in_bytes"
    echo $$ >"$cpu/cgroup.procs"
    echo $$ >"$memory/cgroup.procs"
else
    parent=/sys/fs/cgroup$(own_group "")
    echo "+cpu +memory" >"$parent/cgroup.subtree_control"
    group=$parent/$name
    mkdir "$group"; groups+=("$group")
    echo "$((cpus * 100000)) 100000" >"$group/cpu.max"
    echo "$bytes" >"$group/memory.max"
    echo $$ >"$group/cgroup.procs"
fi
status=0
"$@" || status=$?
exit $status
