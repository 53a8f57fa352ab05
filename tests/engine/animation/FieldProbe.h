/*
 * Passes a visitor to the component's Fields, which calls back with the name and value of each
 * listed field. The overloads for simple values and assets turn the value into text and hand it to
 * Take, which keeps it if the name is the wanted one.
 */
#pragma once
// Reads one field of a component by its listed name, as the runner's --watch does: booleans as
// true/false, numbers and strings as text; nullopt when the component lists no such field.

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <optional>
#include <string>
#include <string_view>

class FieldProbe final : public engine::FieldVisitor {
  public:
    static std::optional<std::string> Read(engine::Component& component, std::string_view name) {
        FieldProbe probe(name);
        component.Fields(probe);
        return probe.value_;
    }

    void Field(std::string_view name, bool& v) override { Take(name, v ? "true" : "false"); }
    void Field(std::string_view name, int& v) override { Take(name, std::to_string(v)); }
    void Field(std::string_view name, float& v) override { Take(name, engine::Log::Num(v)); }
    void Field(std::string_view name, double& v) override { Take(name, engine::Log::Num(v)); }
    void Field(std::string_view name, std::string& v) override { Take(name, v); }
    // Vectors, colors and references are not turned into text, so asking for one gives nullopt,
    // just as an unknown name does.
    void Field(std::string_view, engine::Vec2&) override {}
    void Field(std::string_view, engine::Vec3&) override {}
    void Field(std::string_view, engine::Color&) override {}
    void RefField(std::string_view, engine::RefSlot&) override {}
    void AssetField(std::string_view name, engine::AssetSlot& slot) override { Take(name, slot.Name()); }
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    bool BeginArray(std::string_view, size_t&, bool) override { return false; }
    void EndArray() override {}

    using FieldVisitor::Field;

  private:
    explicit FieldProbe(std::string_view wanted) : wanted_(wanted) {}
    // If a name is listed twice, the later value replaces the earlier one.
    void Take(std::string_view name, std::string value) {
        if (name == wanted_) value_ = std::move(value);
    }

    // Does not own its text, which is enough because the probe lives only during Read.
    std::string_view wanted_;
    std::optional<std::string> value_;
};
