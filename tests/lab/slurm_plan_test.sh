#!/usr/bin/env bash
# A plan run as a Slurm job array on a one-node cluster started here, then
# merged: the table must be byte for byte the one the same sweep writes in one
# process.
#
#   slurm_plan_test.sh HUNTERS_LAB EXAMPLES_DIR
#
# It needs Debian's slurm-wlm and munge, and root, since slurmd starts each
# task as the user who submitted it. Without them it is skipped (status 77),
# unless HUNTERS_REQUIRE_SLURM=1, as in CI, where it fails instead.
#
# What it changes on the machine: nothing under /etc, and it enables or
# starts no system service (the packages' own munge and slurm services are
# left alone).
# Everything lives in one temporary directory: its own munge key, socket, log,
# pid and seed files for a munged of its own; a slurm.conf for this host,
# found through SLURM_CONF, with the state, spool, log and pid files of the
# slurmctld and slurmd it starts. Those three daemons run as root while the
# test runs; slurmctld and slurmd listen on two free TCP ports picked at random
# (20000-29999; every address, as Slurm does, but munge-authenticated). On
# exit, however it exits, every job is cancelled, the daemons are stopped by
# their process ids, and the directory is removed. Installing the packages
# (scripts/test does, from .ci/packages) adds the system users munge and slurm
# and the key /etc/munge/munge.key, which this test does not use.
set -euo pipefail

lab=$(realpath -e "$1")
examples=$(realpath -e "$2")

skip() {
  if [[ ${HUNTERS_REQUIRE_SLURM:-} == 1 ]]; then
    echo "FAILED: $1 (HUNTERS_REQUIRE_SLURM=1: Slurm is required here)" >&2
    exit 1
  fi
  echo "SKIPPED: $1"
  exit 77
}

for command in munged mungekey slurmctld slurmd sbatch sinfo squeue scancel; do
  command -v "$command" >/dev/null ||
    skip "$command is missing: install Debian's slurm-wlm and munge"
done
((EUID == 0)) || skip "slurmd must run as root to start the tasks"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Every daemon started here, by its process id, in the order to stop them.
daemons=()
here=$(mktemp -d "${TMPDIR:-/tmp}/hunters-slurm.XXXXXX")
# munged wants its socket's directory open to every user.
chmod 755 "$here"
mkdir -m 755 "$here/munge"
mkdir -p "$here/slurm/state" "$here/slurm/spool"

show_logs() {
  local log
  for log in "$here"/munge/munged.log "$here"/slurm/*.log "$here"/daemon-*.out; do
    [[ -f $log ]] || continue
    echo "--- $log" >&2
    tail -n 40 "$log" >&2
  done
}

stop_daemons() {
  local status=$? pid waited
  trap - EXIT INT TERM HUP
  if ((status != 0)); then show_logs; fi
  # No task may outlive the cluster: cancel every job of this private
  # controller and give the tasks time to end.
  if [[ -n ${SLURM_CONF:-} ]] && kill -0 "${controller:-0}" 2>/dev/null; then
    scancel --user="$(id -un)" 2>/dev/null || true
    for ((waited = 0; waited < 30; waited++)); do
      [[ -z $(squeue -h -o %A 2>/dev/null) ]] && break
      sleep 0.5
    done
  fi
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    pid=${daemons[i]}
    kill "$pid" 2>/dev/null || continue
    for ((waited = 0; waited < 25; waited++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$here"
  exit "$status"
}
trap stop_daemons EXIT
trap 'exit 130' INT TERM HUP

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1 tries
  shift
  for ((tries = 0; tries < seconds * 5; tries++)); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

alive() {
  local pid
  for pid in "${daemons[@]}"; do
    kill -0 "$pid" 2>/dev/null || fail "a daemon (pid $pid) stopped"
  done
}

# A TCP port that nothing on this machine uses, listening or connected.
free_port() {
  local port hex
  while :; do
    port=$((20000 + RANDOM % 10000))
    hex=$(printf '%04X' "$port")
    [[ $port == "${1:-}" ]] && continue
    grep -qs ":$hex " /proc/net/tcp /proc/net/tcp6 || break
  done
  echo "$port"
}

# munge: a key of its own and a daemon on its own socket.
mungekey --create --keyfile="$here/munge/munge.key"
munged --foreground --socket="$here/munge/munge.socket" \
  --key-file="$here/munge/munge.key" --pid-file="$here/munge/munged.pid" \
  --log-file="$here/munge/munged.log" --seed-file="$here/munge/munged.seed" \
  >"$here/daemon-munged.out" 2>&1 &
daemons+=("$!")
wait_for 10 test -S "$here/munge/munge.socket" || fail "munged did not start"

# Slurm: one controller and one node, this host, with 32 CPUs whatever it has
# (config_overrides), so that the many tiny tasks of a large plan run side by
# side; MaxArraySize is Slurm's default, written out.
node=$(hostname -s)
controller_port=$(free_port)
node_port=$(free_port "$controller_port")
cat >"$here/slurm/slurm.conf" <<EOF
ClusterName=hunterslab
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$here/munge/munge.socket
StateSaveLocation=$here/slurm/state
SlurmdSpoolDir=$here/slurm/spool
SlurmctldPidFile=$here/slurm/slurmctld.pid
SlurmdPidFile=$here/slurm/slurmd.pid
SlurmctldLogFile=$here/slurm/slurmctld.log
SlurmdLogFile=$here/slurm/slurmd.log
PlugStackConfig=$here/slurm/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
MailProg=/bin/true
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MaxArraySize=1001
# Hundreds of tiny tasks: the scheduler looks at the whole queue when a task
# ends, not at its first hundred, and starts batch work at once (this halves
# the time the array takes here).
SchedulerParameters=default_queue_depth=2000,sched_min_interval=0,batch_sched_delay=0
SlurmdParameters=config_overrides
NodeName=$node NodeAddr=127.0.0.1 CPUs=32 State=UNKNOWN
PartitionName=lab Nodes=ALL Default=YES MaxTime=INFINITE State=UP
EOF
: >"$here/slurm/plugstack.conf"
export SLURM_CONF=$here/slurm/slurm.conf

slurmctld -D -c >"$here/daemon-slurmctld.out" 2>&1 &
controller=$!
daemons+=("$controller")
slurmd -D >"$here/daemon-slurmd.out" 2>&1 &
daemons+=("$!")
node_idle() {
  alive
  [[ $(sinfo -h -N -o %T 2>/dev/null) == idle ]]
}
wait_for 20 node_idle || fail "the node did not come up idle: $(sinfo -N 2>&1)"

# Submits an array from the submitter's directory (sbatch ARGUMENTS...) and
# waits up to SECONDS for every task to end; fails unless each completed with
# status 0. sbatch --wait would do, but it looks at the job less and less
# often: it came back 26 s after the last task of a large array had ended.
submit_and_wait() {
  local seconds=$1 id states deadline
  shift
  id=$(cd "$here/submitter" && sbatch --parsable "$@") || return 1
  id=${id%%;*}
  deadline=$((SECONDS + seconds))
  while :; do
    alive
    states=$(scontrol -o show job "$id" 2>&1 | grep -o 'JobState=[A-Z_]*' | sort | uniq -c)
    grep -qE 'PENDING|CONFIGURING|RUNNING|COMPLETING|SUSPENDED|REQUEUE|RESIZING' <<<"$states" ||
      break
    ((SECONDS < deadline)) || { echo "job $id still running after $seconds s: $states"; return 1; }
    sleep 0.2
  done
  # Ended, and every task COMPLETED (a status other than 0 is FAILED).
  grep -q COMPLETED <<<"$states" && ! grep -v COMPLETED <<<"$states" | grep -q JobState ||
    { echo "job $id did not complete: $states"; return 1; }
}

# Each case: a plan written in a directory whose name the scripts must quote,
# with its parts in a directory whose name Slurm must read as it stands,
# submitted from another directory, which must stay empty. Every task must
# leave its output and every run its part in the parts directory, and the
# merged table must be byte for byte the same sweep's run in one process.
work="$here/work dir 'of' the \"plan\" #1"
mkdir -p "$work" "$here/submitter"
small=(--answers "$examples/small-world.txt" --vary vision=1,2 --repeat 3 --seed 5)
# Tiny runs, more than Slurm's default MaxArraySize (1001): tasks of 2 runs,
# the last of one.
large=(--answers "$examples/small-world.txt" --set generations=1 --set rounds=2
  --vary vision=1:3 --repeat 335 --seed 7)
cases=(
  # name | parts directory (empty: the plan's own) | runs | tasks | sweep
  "six runs||6|6|small"
  "parts with a blank, %, a backslash and #|p a%A%%r\\t #2|6|6|small"
  "1,005 runs, parts with a blank, % and #|p a%A%%r #3|1005|503|large"
)

plan_case() {
  local dir="$work/$1" name=$2 parts=$3 runs=$4 tasks=$5 sweep=$6 outputs
  local -n arguments=$sweep
  local started=$SECONDS
  mkdir -p "$dir"
  local plan=(sweep "${arguments[@]}" --plan plan.txt)
  [[ -n $parts ]] && plan+=(--parts "$parts")
  (cd "$dir" && "$lab" "${plan[@]}") || fail "$name: the plan was not written"
  (cd "$dir" && "$lab" sweep "${arguments[@]}" --csv in-process.csv) ||
    fail "$name: the sweep did not run"
  [[ $(wc -l <"$dir/plan.txt") == "$runs" ]] || fail "$name: the plan has not $runs lines"
  grep -qx "#SBATCH --array=0-$((tasks - 1))" "$dir/plan.txt.sbatch" ||
    fail "$name: not an array of $tasks tasks: $(grep array "$dir/plan.txt.sbatch")"
  [[ -z $parts ]] && parts=plan.txt.parts
  parts=$dir/$parts
  submit_and_wait 200 "$dir/plan.txt.sbatch" >"$here/sbatch.out" 2>&1 ||
    fail "$name: the job array failed: $(cat "$here/sbatch.out")"
  [[ -z $(ls -A "$here/submitter") ]] ||
    fail "$name: the job left files where it was submitted: $(ls -A "$here/submitter")"
  # One output of each task, 0 to the last (the path is no pattern here: it
  # may hold a backslash).
  outputs=$(ls -A "$parts" | sed -n 's/^slurm-[0-9]*_\([0-9]*\)\.out$/\1/p' | sort -n)
  [[ $outputs == "$(seq 0 $((tasks - 1)))" ]] ||
    fail "$name: not one output of each of the $tasks tasks in $parts: $(ls -A "$parts" | head)"
  [[ $(find "$parts" -name 'run-*.csv' | wc -l) == "$runs" ]] || fail "$name: not $runs parts"
  sh "$dir/plan.txt.merge" || fail "$name: the merge failed"
  cmp "$dir/in-process.csv" "$dir/plan.txt.csv" ||
    fail "$name: the merged table differs from the sweep run in one process"
  echo "$name: the job array ran and merged in $((SECONDS - started)) s"
}

for number in "${!cases[@]}"; do
  IFS='|' read -r name parts runs tasks sweep <<<"${cases[number]}"
  plan_case "$number" "$name" "$parts" "$runs" "$tasks" "$sweep"
done

dir="$work/0"
parts="$dir/plan.txt.parts"
sh "$dir/plan.txt.merge" "$dir/again.csv" && cmp -s "$dir/plan.txt.csv" "$dir/again.csv" ||
  fail "the merge into a table named on its command line failed"

# The last run lost: only --runs tells. Its task alone, run again, mends it.
rm "$parts/run-5.csv"
if sh "$dir/plan.txt.merge" "$dir/short.csv" 2>"$here/merge.err"; then
  fail "the merge passed without the last run"
fi
grep -q "run 5 missing" "$here/merge.err" || fail "the missing run was not named: $(cat "$here/merge.err")"
[[ ! -e "$dir/short.csv" ]] || fail "a table was written without the last run"
submit_and_wait 25 --array=5 "$dir/plan.txt.sbatch" >"$here/sbatch.out" 2>&1 ||
  fail "the task of run 5 failed: $(cat "$here/sbatch.out")"
sh "$dir/plan.txt.merge" "$dir/mended.csv" && cmp "$dir/in-process.csv" "$dir/mended.csv" ||
  fail "the table with run 5 run again differs from the sweep run in one process"

echo "a plan run by Slurm as a job array and merged gives the table of the sweep run in one process"
echo "the whole test took $SECONDS s"
