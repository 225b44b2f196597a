#pragma once

#include <libssh/libssh.h>

// The libssh functions the SSH link calls.
#define KVX2_LIBSSH_FUNCTIONS(F)                                                                                  \
    F(ssh_new) F(ssh_free) F(ssh_options_set) F(ssh_set_blocking) F(ssh_connect) F(ssh_disconnect) F(ssh_get_fd) \
    F(ssh_get_server_publickey) F(ssh_pki_export_pubkey_base64) F(ssh_key_type) F(ssh_key_type_to_char)         \
    F(ssh_key_free) F(ssh_string_free_char) F(ssh_userauth_password) F(ssh_channel_new) F(ssh_channel_free)     \
    F(ssh_channel_open_session) F(ssh_channel_request_shell) F(ssh_channel_write)                               \
    F(ssh_channel_read_nonblocking) F(ssh_channel_is_eof) F(ssh_channel_is_open)

// libssh, opened when the first SSH session is: linked in, it and the
// libcrypto it needs were the largest libraries the application mapped and
// relocated before its first window, in every run, SSH or not. As the
// executables no longer name it, a package has to depend on libssh-4 itself.
struct LibSsh {
// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is a declarator name; parentheses would not compile
#define KVX2_LIBSSH_POINTER(name) decltype(&::name) name = nullptr;
    KVX2_LIBSSH_FUNCTIONS(KVX2_LIBSSH_POINTER)
#undef KVX2_LIBSSH_POINTER

    // The library, opened by the first call; nullptr when it cannot be opened
    // or lacks one of the functions.
    static const LibSsh* get();
};
