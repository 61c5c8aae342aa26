#pragma once
// The advertising identifier of this installation, in the platform's UUID text
// form: 36 characters, upper-case hexadecimal digits in groups of 8, 4, 4, 4 and
// 12 joined by "-".
//
// It is made once per installation and then stays the same: the runner keeps it
// in a file of the app's data folder (the setting "data.dir"), written atomically
// with owner-only permissions; without that setting (the tests) it lives in
// memory for the life of the process. A missing file is made. One that holds
// anything but an identifier, or is no regular file of a few bytes (a folder, a
// pipe, a link to a device: never read), is named in the log with the reason, kept
// aside as a damaged copy (Paths::keepAside) and replaced by a new one. Reading
// never fails: when the file cannot be written the identifier is still answered
// (and kept in memory), and the log says so.
#include <string>

class AdIdentifier {
public:
    static AdIdentifier& shared();
    // advertisingIdentifier.UUIDString
    std::string advertisingIdentifier();
    // Forgets the identifier kept in memory (tests); the file is left alone.
    static void reset();
    // True for the 8-4-4-4-12 upper-case form.
    static bool isIdentifier(const std::string& text);

private:
    std::string path_;   // the file the cached value came from ("" in memory)
    std::string value_;
};
