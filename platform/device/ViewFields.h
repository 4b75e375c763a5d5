#pragma once

#include <string>
#include <vector>

#include "platform/scene/FieldReader.h"
#include "platform/scene/Handle.h"

// The parts a kit's view cannot do without: a template that leaves one out fails to
// build, naming the file and the field, instead of a view that cannot be answered.
class ViewFields {
public:
    template <typename T>
    static void Require(FieldReader& fields, const std::string& key, Handle<T>& target)
    {
        Check(fields, key);
        fields.Ref(key, target);
    }

    template <typename T>
    static void Require(FieldReader& fields, const std::string& key, std::vector<Handle<T>>& target)
    {
        Check(fields, key);
        fields.RefList(key, target);
    }

private:
    static void Check(FieldReader& fields, const std::string& key)
    {
        if (!fields.Has(key)) {
            fields.Fail(key, "missing: the view needs it");
        }
    }
};
