#include "HelpText.h"

namespace zorvane::cli {

std::string_view HelpText()
{
    return R"(Usage: zorvane-cli [OPTIONS] COMMAND ARGUMENTS

Hides one file (the secret) inside a picture or sound file (the carrier).

Commands:
  hide SECRET CARRIER TARGET  write TARGET: the carrier followed by the secret,
                              enciphered with a new password (5 to 12 characters).
                              TARGET gets the carrier's extension when it lacks it.
  hide --seal SECRET CARRIER TARGET
                              the same, but sealed with strong encryption
                              (Argon2id, XChaCha20-Poly1305): the password may
                              have 5 to 256 characters, and the secret's name,
                              size and bytes stay unreadable without it
  unhide CARRIER              write the hidden secret as "!" plus its name
                              beside CARRIER
  passwd CARRIER              give the hidden secret a new password (unhide,
                              passwd and clean recognise sealed files by
                              themselves)
  clean CARRIER               strip the hidden secret, leaving the original carrier
  help                        show this text

Options:
  --password-file FILE        read the password from the first line of FILE
                              (passwd: the old password)
  --new-password-file FILE    passwd: read the new password from FILE
  --password-stdin            read the password from the first line of standard
                              input (passwd: old password, then the new one)
  --work-dir DIR              folder for work files (default:
                              $XDG_DATA_HOME/zorvane or ~/.local/share/zorvane)
  -h, --help                  show this text
  --version                   show the version

Without a password option the password is asked on the terminal, without echo;
a password being set is asked twice. Passwords are never taken from the command
line.

Exit status:
  0  success
  1  no hidden information in the file, or the password is wrong
  2  usage error or refused input (bad arguments, files too small, bad password
     length, passwords that do not match, a secret name that does not fit)
  3  the hidden data is damaged
  4  a file could not be read or written
)";
}

} // namespace zorvane::cli
