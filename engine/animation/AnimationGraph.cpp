/*
 * Turns animator JSON into an immutable AnimationGraph, resolving names into indexes so that
 * playback need not search for them. Work runs top down from FromJson: parameters first, since
 * conditions refer to them by position, then layers, and within a layer its states before the
 * transitions that point at them. Faults are logged with the source and a path such as
 * "layers[0].states[2].clip", and parsing carries on with what is left. The parse helpers signal a
 * dropped piece by returning nullopt or by appending nothing, so the indexes stored in the graph
 * count kept entries, not positions in the JSON.
 */
#include "engine/animation/AnimationGraph.h"

#include "engine/animation/StateHookRegistry.h"
#include "engine/core/Log.h"
#include "engine/data/JsonFieldReader.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

namespace engine {

namespace {

using Kind = AnimationGraph::ParameterKind;
using Mode = AnimationGraph::ConditionMode;

// At the root the path is empty and the key stands alone, so reports read "layers" and not
// ".layers"; deeper down, "layers[0]" and "states" give "layers[0].states".
std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Element(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Returns void so that void parsers can log and leave in one statement, `return Report(...)`. An
// empty path means the fault lies with the whole document, and only the source is printed.
void Report(const std::string& source, const std::string& path, std::string_view message) {
    Log::Error("AnimationController",
               source + ": " + (path.empty() ? std::string() : path + ": ") + std::string(message));
}

// Unknown members are reported but never reject the object, so a misspelt optional member shows up
// in the log while its default applies. A member newly read by a parser must also be added to that
// parser's list, or valid data is reported.
void ReportUnknown(const std::string& source, const Json& object, const std::string& path,
                   std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) Report(source, Member(path, key), "unknown member; ignored");
    }
}

// False (reported) when `json` is not an object; otherwise reports the members it does not know.
// `consequence` ends the report ("; state ignored").
bool CheckObject(const std::string& source, const Json& json, const std::string& path,
                 std::string_view consequence, std::initializer_list<std::string_view> known) {
    if (!json.is_object()) {
        Report(source, path, "expected an object" + std::string(consequence));
        return false;
    }
    ReportUnknown(source, json, path, known);
    return true;
}

// The array at object[key], or nullptr when absent; a member that is not an array is reported.
const Json* Array(const std::string& source, const Json& object, std::string_view key,
                  const std::string& path) {
    auto it = object.find(std::string(key));
    if (it == object.end()) return nullptr;
    if (!it->is_array()) {
        Report(source, Member(path, key), "expected an array; ignored");
        return nullptr;
    }
    // Points into the caller's JSON, so it holds only while that document lives and is not
    // modified.
    return &*it;
}

// A number member at least `min` (or above it when `exclusive`): the value, `fallback` when absent, and
// nullopt when bad, reported with `consequence` at the end ("; 1 is used").
std::optional<float> Number(const std::string& source, const Json& object, std::string_view key,
                            const std::string& path, float fallback, float min, bool exclusive,
                            std::string_view consequence = {}) {
    // Absent and bad must stay apart: absent gives the fallback silently, bad gives nullopt, and
    // the caller decides whether that drops the item or falls back too. The fallback itself is not
    // checked against `min`.
    auto it = object.find(std::string(key));
    if (it == object.end()) return fallback;
    if (it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v) && (exclusive ? v > min : v >= min)) return static_cast<float>(v);
    }
    Report(source, Member(path, key),
           std::string("expected a number ") + (exclusive ? "above " : "of at least ") + Log::Num(min) +
               std::string(consequence));
    return std::nullopt;
}

template <class E> using Names = std::initializer_list<std::pair<std::string_view, E>>;

// Each list is initialised directly from its braces, which gives the backing array the lifetime of
// the list itself. Assigning a list to it later would leave it pointing at a dead temporary.
const Names<Kind> kKinds = {
    {"bool", Kind::Bool}, {"float", Kind::Float}, {"int", Kind::Int}, {"trigger", Kind::Trigger}};
// Mode::Trigger has no spelling here: a trigger condition is written without a mode, so any text
// given as its mode is refused.
const Names<Mode> kModes = {{"true", Mode::True},
                            {"false", Mode::False},
                            {"greater", Mode::Greater},
                            {"less", Mode::Less},
                            {"equals", Mode::Equals}};

// The value a string member names, or nullopt.
template <class E> std::optional<E> Named(const Names<E>& names, const Json& member) {
    // A value of the wrong type and an unknown word both give nullopt, which lets callers cover
    // the two with one message.
    if (!member.is_string()) return std::nullopt;
    for (const auto& [name, value] : names)
        if (name == member.get<std::string>()) return value;
    return std::nullopt;
}

// Decides which tests make sense for a parameter's kind. As Named cannot produce Mode::Trigger, a
// mode written for a trigger fails here at the latest.
bool ModeFits(Mode mode, Kind kind) {
    switch (kind) {
    case Kind::Bool:
        return mode == Mode::True || mode == Mode::False;
    case Kind::Float:
    case Kind::Int:
        return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals;
    case Kind::Trigger:
        return mode == Mode::Trigger;
    }
    return false;
}

using Parameters = std::vector<AnimationGraph::Parameter>;
using StateIndex = std::map<std::string, int, std::less<>>;

// The position returned is what conditions store, so the list must not be reordered once layers
// have been parsed.
int IndexOf(const Parameters& parameters, std::string_view name) {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// A bad name or type drops the parameter, and conditions naming it then fail in turn. A bad
// default only costs the default: the parameter is still added.
void ParseParameter(const std::string& source, const Json& json, const std::string& path, Parameters& out) {
    if (!CheckObject(source, json, path, "; parameter ignored", {"name", "type", "default"})) return;
    auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty())
        return Report(source, Member(path, "name"), "expected a name; parameter ignored");
    // The first kept entry wins. One dropped earlier for its type is not in `out`, so it does not
    // reserve its name.
    if (IndexOf(out, name->get<std::string>()) >= 0)
        return Report(source, Member(path, "name"),
                      "\"" + name->get<std::string>() + "\" is listed twice; ignored");
    auto type = json.find("type");
    const std::optional<Kind> kind = type != json.end() ? Named(kKinds, *type) : std::nullopt;
    if (!kind)
        return Report(source, Member(path, "type"),
                      "expected bool, float, int or trigger; parameter ignored");

    AnimationGraph::Parameter p{name->get<std::string>(), *kind, {}};
    // A whole number suits a float, but a fraction form does not suit an int: 2 is accepted for
    // both kinds, 2.0 only for a float.
    if (auto def = json.find("default"); def != json.end()) {
        const std::string where = Member(path, "default");
        if (*kind == Kind::Bool && def->is_boolean())
            p.defaultValue.b = def->get<bool>();
        else if (*kind == Kind::Float && def->is_number())
            p.defaultValue.f = def->get<float>();
        else if (*kind == Kind::Int && def->is_number_integer())
            p.defaultValue.i = def->get<int>();
        else if (*kind == Kind::Trigger)
            Report(source, where, "a trigger starts unset; ignored");
        else
            Report(source, where, "does not fit the parameter's type; the type's zero is used");
    }
    out.push_back(std::move(p));
}

std::optional<AnimationGraph::Condition> ParseCondition(const std::string& source, const Json& json,
                                                        const std::string& path,
                                                        const Parameters& parameters) {
    // Returning nullopt from here costs the whole transition, since keeping the remaining
    // conditions would let it start on other terms than those written. The consequence is left
    // empty because ParseTransition reports the drop.
    if (!CheckObject(source, json, path, "", {"parameter", "mode", "value"})) return std::nullopt;
    auto name = json.find("parameter");
    // A missing member, one that is not a string and an unknown name all become -1 and share one
    // report.
    const int index =
        name != json.end() && name->is_string() ? IndexOf(parameters, name->get<std::string>()) : -1;
    if (index < 0) {
        Report(source, Member(path, "parameter"), "expected the name of a parameter of this controller");
        return std::nullopt;
    }
    const Kind kind = parameters[static_cast<size_t>(index)].kind;

    // Mode::Trigger is only a starting value. It survives for a trigger without a mode; for the
    // other kinds the code below either replaces it or returns.
    AnimationGraph::Condition c{index, Mode::Trigger, 0.0};
    auto mode = json.find("mode");
    if (mode != json.end()) {
        const std::optional<Mode> m = Named(kModes, *mode);
        if (!m || !ModeFits(*m, kind)) {
            Report(source, Member(path, "mode"),
                   kind == Kind::Bool      ? "expected \"true\" or \"false\" for a bool"
                   : kind == Kind::Trigger ? "a trigger takes no mode"
                                           : "expected \"greater\", \"less\" or \"equals\" for a number");
            return std::nullopt;
        }
        c.mode = *m;
    } else if (kind != Kind::Trigger) {
        Report(source, Member(path, "mode"), "missing; a condition on a bool or number needs a mode");
        return std::nullopt;
    }

    auto value = json.find("value");
    // Both float and int need a value, and an int may be compared with a fraction: 2.5 stays 2.5
    // in the threshold and is not rounded.
    const bool numeric = kind == Kind::Float || kind == Kind::Int;
    if (numeric && (value == json.end() || !value->is_number())) {
        Report(source, Member(path, "value"), "expected a number to compare with");
        return std::nullopt;
    }
    if (!numeric && value != json.end()) {
        Report(source, Member(path, "value"), "only float and int conditions take a value");
        return std::nullopt;
    }
    // A float parameter is compared with the float nearest the written value, so 0.1 equals 0.1.
    if (numeric)
        c.threshold = kind == Kind::Float ? static_cast<float>(value->get<double>()) : value->get<double>();
    return c;
}

// `from` is the source state, or -1 for a transition from any state.
std::optional<AnimationGraph::Transition> ParseTransition(const std::string& source, const Json& json,
                                                          const std::string& path,
                                                          const Parameters& parameters,
                                                          const StateIndex& states, int from) {
    // Checks the target first and returns at once if it is unusable. After that it gathers faults
    // in `ok` instead of returning, so one load reports the bad duration, exit time and conditions
    // together.
    if (!CheckObject(source, json, path, "; transition dropped",
                     {"to", "conditions", "exitTime", "duration"}))
        return std::nullopt;
    AnimationGraph::Transition t;
    auto to = json.find("to");
    // Looks only among the kept states of this layer, so a transition to a state that was dropped
    // is dropped as well.
    auto target = to != json.end() && to->is_string() ? states.find(to->get<std::string>()) : states.end();
    if (target == states.end()) {
        Report(source, Member(path, "to"), "expected the name of a state of this layer; transition dropped");
        return std::nullopt;
    }
    t.to = target->second;
    // State indexes start at 0, so with `from` at -1 this never matches and a transition from any
    // state may lead to each state of the layer.
    if (t.to == from) {
        Report(source, Member(path, "to"), "a state cannot go to itself; transition dropped");
        return std::nullopt;
    }

    const std::optional<float> duration = Number(source, json, "duration", path, 0.0f, 0.0f, false);
    const std::optional<float> exitTime = Number(source, json, "exitTime", path, 0.0f, 0.0f, false);
    bool ok = duration && exitTime;
    if (ok) {
        t.duration = *duration;
        // Presence is recorded apart from the value, because an exit time of 0 that was written
        // differs from none at all: the first is enough to keep a transition without conditions,
        // the second is not.
        t.hasExitTime = json.contains("exitTime");
        t.exitTime = *exitTime;
    }
    if (const Json* conditions = Array(source, json, "conditions", path)) {
        const std::string where = Member(path, "conditions");
        for (size_t i = 0; i < conditions->size(); ++i) {
            auto c = ParseCondition(source, (*conditions)[i], Element(where, i), parameters);
            if (c) t.conditions.push_back(*c);
            // The loop goes on after a bad condition so that the later ones are checked too.
            ok = ok && c;
        }
    } else {
        // Array gives nullptr both for an absent member and for one that is not an array. Absent
        // is fine; the other spoils the transition, as its conditions cannot be known.
        ok = ok && !json.contains("conditions");
    }
    // With neither, nothing would say when to start. An empty "conditions" array counts as none,
    // so it passes only beside an exit time. Transitions already spoilt skip this and get the
    // general report below.
    if (ok && t.conditions.empty() && !t.hasExitTime) {
        Report(source, path, "needs a condition or an exit time; transition dropped");
        return std::nullopt;
    }
    if (!ok) Report(source, path, "transition dropped");
    return ok ? std::optional(t) : std::nullopt;
}

// Validates hooks at load time by building a throwaway instance of each and letting it read its
// fields. The result holds no live hooks, just the type name and the JSON fields for each one.
std::vector<AnimationGraph::HookEntry> ParseHooks(const std::string& source, const Json& hooks,
                                                  const std::string& path) {
    std::vector<AnimationGraph::HookEntry> out;
    for (size_t i = 0; i < hooks.size(); ++i) {
        const std::string where = Element(path, i);
        const Json& json = hooks[i];
        // The lookup is made only on an object; for anything else `type` is a placeholder, and the
        // test below checks is_object() first.
        auto type = json.is_object() ? json.find("type") : json.end();
        if (!json.is_object() || type == json.end() || !type->is_string()) {
            Report(source, where, "expected an object with the hook's \"type\"; hook skipped");
            continue;
        }
        const std::string name = type->get<std::string>();
        std::unique_ptr<StateHook> probe = StateHookRegistry::Instance().Create(name);
        if (!probe) {
            Report(source, Member(where, "type"), "unknown state hook \"" + name + "\"; skipped");
            continue;
        }
        // "type" selects the class and is not one of the hook's own fields, so it is removed from
        // a copy before the hook reads it.
        Json fields = json;
        fields.erase("type");
        JsonFieldReader reader(fields);
        probe->Fields(reader);
        reader.Finish();
        // Problems found here do not drop the hook. Its fields are stored as written, bad members
        // included, so a later reader of the entry meets the same ones.
        for (const auto& problem : reader.Problems())
            Report(source, Member(where, problem.field), problem.message + "; ignored");
        if (reader.SawReferences())
            Report(source, where, "scene objects cannot be named in animator data; the hook finds its own");
        out.push_back({name, std::move(fields)});
    }
    return out;
}

// The state's own members; its transitions are read once every state of the layer is known.
std::optional<AnimationGraph::State> ParseState(const std::string& source, const Json& json,
                                                const std::string& path, const StateIndex& seen) {
    if (!CheckObject(source, json, path, "; state ignored",
                     {"name", "clip", "length", "loop", "speed", "hooks", "transitions"}))
        return std::nullopt;
    auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
        Report(source, Member(path, "name"), "expected a name; state ignored");
        return std::nullopt;
    }
    AnimationGraph::State s;
    s.name = name->get<std::string>();
    // `seen` holds kept states only, so the first valid state of a name wins and a dropped one
    // leaves the name free.
    if (seen.contains(s.name)) {
        Report(source, Member(path, "name"), "\"" + s.name + "\" is listed twice; ignored");
        return std::nullopt;
    }
    if (auto clip = json.find("clip"); clip != json.end()) {
        if (clip->is_string())
            s.clip = clip->get<std::string>();
        else
            Report(source, Member(path, "clip"), "expected a clip name; the state has no clip");
    }
    // Playback divides by the length, so zero is refused, while a speed of zero is allowed and
    // holds the state still. With length 2 and speed 1, a step of 0.5 s advances the normalised
    // time by 0.25. The fallback covers an absent member, value_or a bad one.
    s.length = Number(source, json, "length", path, 1.0f, 0.0f, true, "; 1 is used").value_or(1.0f);
    s.speed = Number(source, json, "speed", path, 1.0f, 0.0f, false, "; 1 is used").value_or(1.0f);
    if (auto loop = json.find("loop"); loop != json.end()) {
        if (loop->is_boolean())
            s.loop = loop->get<bool>();
        else
            Report(source, Member(path, "loop"), "expected true or false; the state does not loop");
    }
    if (const Json* hooks = Array(source, json, "hooks", path))
        s.hooks = ParseHooks(source, *hooks, Member(path, "hooks"));
    return s;
}

std::vector<AnimationGraph::Transition> ParseTransitions(const std::string& source, const Json* list,
                                                         const std::string& path,
                                                         const Parameters& parameters,
                                                         const StateIndex& states, int from) {
    // Keeps the order of the data, which matters because the first ready transition is the one
    // that starts. A null list, from an absent or bad member, gives no transitions.
    std::vector<AnimationGraph::Transition> out;
    for (size_t i = 0; list && i < list->size(); ++i)
        if (auto t = ParseTransition(source, (*list)[i], Element(path, i), parameters, states, from))
            out.push_back(*t);
    return out;
}

std::optional<AnimationGraph::Layer> ParseLayer(const std::string& source, const Json& json,
                                                const std::string& path, const Parameters& parameters) {
    // Reads the layer in two passes: first the states, filling `index`, then the transitions. A
    // transition may name a state listed after its own, which a single pass could not resolve.
    if (!CheckObject(source, json, path, "; layer ignored", {"name", "default", "states", "anyState"}))
        return std::nullopt;
    AnimationGraph::Layer layer;
    if (auto name = json.find("name"); name != json.end() && name->is_string())
        layer.name = name->get<std::string>();

    const std::string statesPath = Member(path, "states");
    const Json* states = Array(source, json, "states", path);
    StateIndex index;
    std::vector<size_t> origin; // where each kept state stands in the data
    for (size_t i = 0; states && i < states->size(); ++i) {
        if (auto s = ParseState(source, (*states)[i], Element(statesPath, i), index)) {
            // Must come before the push_back: the size is still the index this state is about to
            // get, and the name has not been moved away yet.
            index.emplace(s->name, static_cast<int>(layer.states.size()));
            layer.states.push_back(std::move(*s));
            origin.push_back(i);
        }
    }
    for (size_t i = 0; i < layer.states.size(); ++i) {
        // Kept and written positions part ways after a dropped state. If entry 1 of three is bad,
        // `origin` is {0, 2}: kept state 1 has its transitions read from, and reported as,
        // "states[2]", while `from` is 1.
        const std::string where = Element(statesPath, origin[i]);
        // `states` cannot be null here, since a kept state can only have come from that array.
        layer.states[i].transitions =
            ParseTransitions(source, Array(source, (*states)[origin[i]], "transitions", where),
                             Member(where, "transitions"), parameters, index, static_cast<int>(i));
    }
    layer.anyState = ParseTransitions(source, Array(source, json, "anyState", path), Member(path, "anyState"),
                                      parameters, index, -1);

    // The empty layer is still returned, so the numbers of the layers after it do not shift. Its
    // default of -1 marks that there is no state to enter. An absent "default" is not a fault and
    // leaves the layer's initial value.
    if (layer.states.empty()) {
        Report(source, statesPath, "a layer needs at least one state; the layer plays nothing");
        layer.defaultState = -1;
    } else if (auto def = json.find("default"); def != json.end()) {
        auto found = def->is_string() ? index.find(def->get<std::string>()) : index.end();
        if (found != index.end())
            layer.defaultState = found->second;
        else
            Report(source, Member(path, "default"), "expected the name of a state; the first state is used");
    }
    return layer;
}

} // namespace

// Null only when the root is not an object. Lesser faults still give a graph, possibly with no
// layers, so callers should not take a non-null result as proof of clean data.
std::shared_ptr<const AnimationGraph> AnimationGraph::FromJson(const Json& json, std::string name,
                                                               const std::string& source) {
    if (!json.is_object()) {
        Report(source, "", "expected an object with \"parameters\" and \"layers\"");
        return nullptr;
    }
    ReportUnknown(source, json, "", {"parameters", "layers"});
    // Built as a mutable object and handed out as pointer to const, so filling it must be finished
    // before the return.
    auto controller = std::make_shared<AnimationGraph>();
    controller->name_ = std::move(name);
    if (const Json* parameters = Array(source, json, "parameters", ""))
        for (size_t i = 0; i < parameters->size(); ++i)
            ParseParameter(source, (*parameters)[i], Element("parameters", i), controller->parameters_);
    // A layer that is not an object is left out, and those after it move down by one, which
    // changes the layer numbers used to address them.
    if (const Json* layers = Array(source, json, "layers", ""))
        for (size_t i = 0; i < layers->size(); ++i)
            if (auto layer = ParseLayer(source, (*layers)[i], Element("layers", i), controller->parameters_))
                controller->layers_.push_back(std::move(*layer));
    if (controller->layers_.empty())
        Report(source, "layers", "a controller needs at least one layer; it plays nothing");
    return controller;
}

// Parsing sits in the callback given to the cache, and the asset's path becomes the source named
// in reports. When the JSON cannot be loaded the callback gives null without calling FromJson.
std::shared_ptr<const AnimationGraph> AnimationGraph::Load(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<AnimationGraph>(kAssetKind, name, [&]() -> std::shared_ptr<const AnimationGraph> {
        auto json = assets.LoadJson("animators", name);
        return json ? FromJson(*json, name, assets.PathOf("animators", name)) : nullptr;
    });
}

// Gives the same numbering that conditions store, or -1 for an unknown name, so check the result
// before using it as an index.
int AnimationGraph::FindParameter(std::string_view name) const {
    return IndexOf(parameters_, name);
}

} // namespace engine
