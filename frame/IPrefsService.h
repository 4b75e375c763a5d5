/*
 * Pairs a save with a read for strings, ints, bools and floats, with a default supplied at each
 * read.
 */
#pragma once

#include <string>

#include "frame/IRepository.h"

// Typed reads and writes of the engine's preference store.
class IPrefsService : public virtual IRepository {
public:
    virtual void SaveString(const std::string& key, const std::string& value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SaveInt(const std::string& key, int value) = 0;
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    // Having the type in the name matters: with plain overloads, a string literal would convert to
    // bool before std::string.
    virtual void SaveBool(const std::string& key, bool value) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual void SaveFloat(const std::string& key, float value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
};
