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
  info CARRIER                show the hidden secret's name, size and format;
                              writes nothing
  help [COMMAND]              show this text, or the usage of COMMAND

Options:
  --password-file FILE        read the password from the first line of FILE
                              (passwd: the old password)
  --new-password-file FILE    passwd: read the new password from FILE
  --password-stdin            read the password from the first line of standard
                              input (passwd: old password, then the new one)
  -o, --output PATH           unhide: write the secret to PATH; "-" writes it to
                              standard output
  -f, --force                 hide, unhide: replace a file that is in the way
  -q, --quiet                 print nothing on success
  --work-dir DIR              the program's private folder (default:
                              $XDG_DATA_HOME/zorvane or ~/.local/share/zorvane)
  -h, --help                  show this text; after a command, its usage alone
  --version                   show the version

Without a password option the password is asked on the terminal, without echo;
a password being set is asked twice. Passwords are never taken from the command
line. hide and unhide refuse to replace an existing file unless --force is given.

Exit status:
  0  success
  1  no hidden information in the file, or the password is wrong
  2  usage error or refused input (bad arguments, files too small, bad password
     length, passwords that do not match, a secret name that does not fit, a file
     in the way without --force)
  3  the hidden data is damaged
  4  a file could not be read or written, standard output included
)";
}

std::string_view CommandHelpText(Command command)
{
    switch (command) {
    case Command::Hide:
        return R"(Usage: zorvane-cli hide [OPTIONS] SECRET CARRIER TARGET

Writes TARGET: the bytes of CARRIER followed by SECRET, enciphered with a new
password (5 to 12 characters, asked twice on the terminal). TARGET gets the
carrier's extension when it lacks it.

Options:
  --seal                   seal the secret with strong encryption (Argon2id,
                           XChaCha20-Poly1305); the password may then have 5 to
                           256 characters
  -f, --force              replace TARGET when it exists
  --password-file FILE     read the password from the first line of FILE
  --password-stdin         read the password from the first line of standard input
  -q, --quiet              print nothing on success
  --work-dir DIR           folder for work files
)";
    case Command::Unhide:
        return R"(Usage: zorvane-cli unhide [OPTIONS] CARRIER

Writes the secret hidden in CARRIER beside it as "!" plus its stored name, or
where --output says. CARRIER is not changed.

Options:
  -o, --output PATH        write the secret to PATH; "-" writes it to standard
                           output and creates no file
  -f, --force              replace the output file when it exists
  --password-file FILE     read the password from the first line of FILE
  --password-stdin         read the password from the first line of standard input
  -q, --quiet              print nothing on success
  --work-dir DIR           folder for work files
)";
    case Command::Passwd:
        return R"(Usage: zorvane-cli passwd [OPTIONS] CARRIER

Gives the secret hidden in CARRIER a new password (5 to 12 characters). The old
password is checked first; the new one is asked only when the old one is right.

Options:
  --password-file FILE     read the old password from the first line of FILE
  --new-password-file FILE read the new password from the first line of FILE
  --password-stdin         read the old password, then the new one, from the
                           first lines of standard input
  -q, --quiet              print nothing on success
  --work-dir DIR           folder for work files
)";
    case Command::Clean:
        return R"(Usage: zorvane-cli clean [OPTIONS] CARRIER

Removes the secret hidden in CARRIER, so that it holds exactly the bytes it had
before hiding. The password is checked first.

Options:
  --password-file FILE     read the password from the first line of FILE
  --password-stdin         read the password from the first line of standard input
  -q, --quiet              print nothing on success
  --work-dir DIR           folder for work files
)";
    case Command::Info:
        return R"(Usage: zorvane-cli info [OPTIONS] CARRIER

Shows the name, the size and the format of the secret hidden in CARRIER, one
"key: value" line each. Writes nothing. Exits as unhide does.

Options:
  --password-file FILE     read the password from the first line of FILE
  --password-stdin         read the password from the first line of standard input
  -q, --quiet              print nothing: the exit status tells the outcome
  --work-dir DIR           folder for work files
)";
    case Command::Help:
    case Command::Version:
        break;
    }
    return HelpText();
}

} // namespace zorvane::cli
