#pragma once

// How long the Ethernet link waits for the chassis. The defaults are the
// link's real time-outs; tests shorten them so fault cases stay quick.
struct EthernetTimings {
    int httpTimeoutMs = 4000;     // each of resolve, connect, send and receive of one HTTP try
    int telnetConnectMs = 4000;   // opening the Telnet session
    int telnetGreetingMs = 2000;  // longest wait for the greeting; the wait ends at its line end
    int telnetReplyMs = 2000;     // one Telnet reply line
    int reopenPauseMs = 4000;     // pause before the second try to open a Telnet session
    int sshConnectMs = 4000;      // TCP connect and key exchange
    int sshAuthMs = 4000;         // password log-in and opening the session channel
    int sshGreetingMs = 2000;     // longest wait for the line the chassis sends when the channel opens
    int sshReplyMs = 4000;        // one SSH reply line
    // After the greeting's line end, how long the chassis must stay quiet for the greeting to be
    // over (Telnet and SSH): a greeting of several lines, written one by one, is read whole.
    int greetingSettleMs = 100;

    // One wait for every reply: HTTP's steps, a Telnet and an SSH reply line.
    void setReplyWaits(int ms)
    {
        httpTimeoutMs = ms;
        telnetReplyMs = ms;
        sshReplyMs = ms;
    }
};

// A reply longer than this is not a chassis reply: the try counts as failed.
constexpr int MaxReplyBytes = 64 * 1024;
