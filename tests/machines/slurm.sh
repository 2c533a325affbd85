#!/usr/bin/env bash
# A Slurm of one machine for the tests: this host is the controller and the
# only node, with its state, spool, logs and configuration in FOLDER. munged
# is used when one answers, and started (as the user munge) when none does.
# The daemons run as root (through sudo for another user); `stop` ends the
# ones `start` started, by their process ids.
#   slurm.sh start|stop FOLDER      (clients: SLURM_CONF=FOLDER/slurm.conf)
set -euo pipefail
verb=$1
folder=$2
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)

end_pid_file() {
    local file=$1
    [ -s "$file" ] || return 0
    local pid
    pid=$(cat "$file")
    "${as_root[@]}" kill "$pid" 2>/dev/null || true
    # Bounded: a daemon that does not end within 10 s is killed.
    for _ in $(seq 100); do
        "${as_root[@]}" kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    "${as_root[@]}" kill -KILL "$pid" 2>/dev/null || true
    "${as_root[@]}" rm -f "$file"
}

if [ "$verb" = stop ]; then
    end_pid_file "$folder/slurmd.pid"
    end_pid_file "$folder/slurmctld.pid"
    end_pid_file "$folder/munged.pid"
    exit 0
fi

"$0" stop "$folder"
"${as_root[@]}" rm -rf "$folder"
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
node=$(hostname -s)

if ! munge -n </dev/null 2>/dev/null | unmunge >/dev/null 2>&1; then
    [ -s /etc/munge/munge.key ] || "${as_root[@]}" runuser -u munge -- mungekey --create
    "${as_root[@]}" install -d -o munge -g munge -m 0755 /run/munge
    "${as_root[@]}" runuser -u munge -- /usr/sbin/munged --pid-file=/run/munge/munged.pid
    cp /run/munge/munged.pid "$folder/munged.pid"
    munge -n </dev/null | unmunge >/dev/null
fi

cat >"$folder/slurm.conf" <<CONF
ClusterName=tablornis-test
SlurmctldHost=$node(127.0.0.1)
SlurmUser=root
SlurmctldPort=46817
SlurmdPort=46818
AuthType=auth/munge
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/slurmctld.log
SlurmdLogFile=$folder/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
MpiDefault=none
ReturnToService=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=main Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
mkdir -p "$folder/state" "$folder/spool"
export SLURM_CONF=$folder/slurm.conf
"${as_root[@]}" /usr/sbin/slurmctld -f "$SLURM_CONF" -i
"${as_root[@]}" /usr/sbin/slurmd -f "$SLURM_CONF"

# Up once the node takes jobs (bounded: 60 s).
for _ in $(seq 300); do
    state=$(sinfo -h -N -o %t 2>/dev/null || true)
    [ "$state" = idle ] && { echo "slurm up: node $node, $(nproc) processors"; exit 0; }
    sleep 0.2
done
echo "FAIL: the node is not idle: ${state:-no answer}"
tail -20 "$folder/slurmctld.log" "$folder/slurmd.log"
exit 1
