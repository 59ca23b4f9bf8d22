# slurm_cluster.sh: a one-node Slurm cluster (MUNGE, slurmctld, slurmd) in a temporary folder,
# for tests and benchmarks; source it, then `start_cluster DIR` and `stop_cluster DIR`.
# The daemons are stopped by their pid files, never by name. Needs root, as the tests have.

# slurm_available: the daemons and clients are installed.
slurm_available() {
  local p
  for p in munged slurmctld slurmd sbatch sinfo; do
    command -v "$p" >/dev/null 2>&1 || [ -x "/usr/sbin/$p" ] || return 1
  done
}

# start_cluster DIR: starts the cluster with its files in DIR and exports SLURM_CONF; waits until
# the node is idle. False (with the logs' ends printed) when it does not come up.
start_cluster() {
  local d=$1 host cpus mem port
  host=$(hostname -s)
  cpus=$(nproc)
  mem=$(( $(awk '/MemTotal/ { print int($2 / 1024) }' /proc/meminfo) / 2 ))
  # Private ports, away from Slurm's usual 6817/6818 and from other test runs.
  port=$(( 20000 + (RANDOM % 2000) * 2 ))
  mkdir -p "$d/state" "$d/spool" "$d/munge"
  chmod 700 "$d/munge"
  head -c 1024 /dev/urandom >"$d/munge/munge.key"
  chmod 400 "$d/munge/munge.key"
  PATH=$PATH:/usr/sbin munged --key-file "$d/munge/munge.key" --socket "$d/munge/munge.sock" \
    --pid-file "$d/munge/munged.pid" --log-file "$d/munge/munged.log" --seed-file "$d/munge/munged.seed" \
    --force || { echo "munged did not start"; cat "$d/munge/munged.log"; return 1; }
  cat >"$d/slurm.conf" <<CONF
ClusterName=vztest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$port
SlurmdPort=$(( port + 1 ))
AuthType=auth/munge
AuthInfo=socket=$d/munge/munge.sock
CredType=cred/munge
StateSaveLocation=$d/state
SlurmdSpoolDir=$d/spool
SlurmctldPidFile=$d/slurmctld.pid
SlurmdPidFile=$d/slurmd.pid
SlurmctldLogFile=$d/slurmctld.log
SlurmdLogFile=$d/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
SwitchType=switch/none
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$mem State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$d/slurm.conf
  /usr/sbin/slurmctld -i || { echo "slurmctld did not start"; tail -20 "$d/slurmctld.log"; return 1; }
  /usr/sbin/slurmd || { echo "slurmd did not start"; tail -20 "$d/slurmd.log"; return 1; }
  local i
  for i in $(seq 1 100); do
    [ "$(sinfo -h -N -o %t 2>/dev/null)" = idle ] && return 0
    sleep 0.2
  done
  echo "the node did not become idle: $(sinfo -N 2>&1)"
  tail -10 "$d/slurmctld.log" "$d/slurmd.log"
  return 1
}

# stop_by_pidfile FILE: ends the process named in FILE and waits for it to go.
stop_by_pidfile() {
  local pid i
  [ -s "$1" ] || return 0
  pid=$(cat "$1")
  kill "$pid" 2>/dev/null || return 0
  for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
}

# stop_cluster DIR: stops the daemons started by start_cluster DIR.
stop_cluster() {
  stop_by_pidfile "$1/slurmd.pid"
  stop_by_pidfile "$1/slurmctld.pid"
  stop_by_pidfile "$1/munge/munged.pid"
}
