#pragma once

// A process that holds a password (typed, given on the command line or read from
// standard input) is kept from being dumped: no core file carries the password, and
// other processes of the same user can no longer read its memory (/proc/PID/mem,
// ptrace) or its environment. It stays so until it ends, since freed memory may
// still hold copies of the password.
namespace SecretHolding {

// Marks the process as not dumpable; called wherever a password comes in. Repeated
// calls are harmless. False when the system refused.
bool holdSecret();

}
