#pragma once
// The options of a command line, read one at a time the same way for the session
// and the soak: an option with a value takes it as the next word (`--width 414`)
// or after '=' in the same word (`--width=414`), as shells' users expect of every
// option; a flag takes none (`--echo=1` is refused, not read as `--echo`).
#include <string>
#include <vector>

class OptionReader {
public:
    explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

    // The next option; false at the end.
    bool next() {
        if (++at_ >= args_.size()) return false;
        word_ = args_[at_];
        name_ = word_;
        value_.clear();
        inline_ = false;
        if (const size_t eq = word_.find('='); word_.rfind("--", 0) == 0 && eq != std::string::npos) {
            name_ = word_.substr(0, eq);
            value_ = word_.substr(eq + 1);
            inline_ = true;
        }
        return true;
    }
    // The option's name without a value given after '=' ("--width"), and the word as given.
    const std::string& name() const { return name_; }
    const std::string& word() const { return word_; }
    // Its value: after '=' (which may be empty), else the next word, taken. False,
    // with "NAME needs a value" in *error, when there is no next word.
    bool value(std::string& out, std::string& error) {
        if (!inline_) {
            if (at_ + 1 >= args_.size()) {
                error = name_ + " needs a value";
                return false;
            }
            value_ = args_[++at_];
        }
        out = value_;
        return true;
    }
    // A flag given a value after '=': refused with its reason in *error.
    bool flag(std::string& error) const {
        if (inline_) error = name_ + " takes no value";
        return !inline_;
    }

    // Whether `name` is among the options of `args` (`--soak 5` or `--soak=5`).
    static bool given(const std::vector<std::string>& args, const std::string& name) {
        OptionReader r(args);
        while (r.next())
            if (r.name() == name) return true;
        return false;
    }

private:
    const std::vector<std::string>& args_;
    size_t at_ = static_cast<size_t>(-1);
    std::string word_, name_, value_;
    bool inline_ = false;
};
