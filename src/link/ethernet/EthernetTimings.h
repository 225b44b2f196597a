#pragma once

// How long the Ethernet link waits for the chassis. The defaults are the
// link's real time-outs; tests shorten them so fault cases stay quick.
struct EthernetTimings {
    int httpTimeoutMs = 4000;        // each of resolve, connect, send and receive of one HTTP try
    int telnetConnectMs = 4000;      // opening the Telnet session
    int telnetGreetingMs = 500;      // reading the greeting line after the session opens
    int telnetReplyMs = 2000;        // one Telnet reply line
    int reopenPauseMs = 4000;        // pause before the second try to open a Telnet session
    int sshConnectMs = 4000;         // TCP connect and key exchange
    int sshAuthMs = 4000;            // password log-in and opening the session channel
    int sshGreetingMs = 2000;        // the line the chassis sends when the channel opens
    int sshReplyMs = 4000;           // one SSH reply line
};

// A reply longer than this is not a chassis reply: the try counts as failed.
constexpr int MaxReplyBytes = 64 * 1024;
