#pragma once
#include <cstdint>
#include <string>

namespace settingsfile {

// What is wrong inside a settings file. Each front end words it; the finding
// holds where (keys, entry) and the numbers that say why.
enum class Fault {
    NotAnObject,           // the whole text is not one JSON object
    UnknownKey,            // `key` is no key of a settings file
    MissingKey,            // `key` is required
    MissingEitherKey,      // neither `key` nor `otherKey` is there
    NotSixWords,           // `key` is not an array of six numbers
    NotSixEntries,         // `key` is not an array of six entries
    OutOfRange,            // the number at the path is not a whole number from 0 to `limit`
    UnusableWord,          // the word `value` of the entry at the path is no usable bit timing
    WordsDisagree,         // userBps[entry] `value` and userBpsDecoded[entry] `other` differ
    EntryNotObject,        // the entry at the path is not an object
    EntryUnknownKey,       // the entry has the unknown key `member`
    EntryFlagNotBool,      // the entry's "set" is not true or false
    EntryFieldMissing,     // a set entry has no `member`
    EntryDerivedDisagrees, // the entry's `member` is `given`, its fields give `expected`
    UnknownCan1Name,       // can1BpsName names no rate of the list
    Can1FormsDisagree,     // can1BpsIndex `value` and can1BpsName `given` differ
    Can1EntryEmpty,        // CAN1 runs on User BPS entry `entry` (from 0), which is empty
};

struct Finding {
    Fault fault = Fault::NotAnObject;
    std::string key;      // the settings file's key, an unknown one as found
    int entry = -1;       // the User BPS entry counted from 0, or -1
    std::string member;   // the key inside a readable entry, an unknown one as found
    std::string otherKey; // the second key of MissingEitherKey
    uint64_t value = 0;   // the word or number found
    uint64_t other = 0;   // the second form's word
    uint64_t limit = 0;   // the largest number taken
    std::string given;    // the value found, as JSON text
    std::string expected; // what the other fields give, as JSON text
};

// Where in the file, by its keys: "userBps", "userBpsDecoded[2]", "userBpsDecoded[2].brp".
std::string EntryPath(const Finding& finding);
std::string FieldPath(const Finding& finding);

// "0x8004F00F": a User BPS word as both front ends show it.
std::string HexWord(uint64_t word);

} // namespace settingsfile
