// What a form makes reachable by name from its description: its members,
// which the loader creates, and its handlers, which the loader binds.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"
#include "Method.h"
#include "forms/FormDescription.h"

class TPublisher;

// One property of the description as a component reads it. Every accessor
// throws FormError naming the file and line when the value does not fit.
class TPropertyReader {
public:
    TPropertyReader(const wendlet::FormProperty& property, std::string_view file, const TPublisher& publisher)
        : property_(property), file_(file), publisher_(publisher) {}

    const std::string& Name() const { return property_.name; }
    int Integer() const { return wendlet::as_integer(property_, file_); }
    bool Boolean() const { return wendlet::as_boolean(property_, file_); }
    const std::string& Identifier() const { return wendlet::as_identifier(property_, file_); }
    const std::vector<std::string>& Set() const { return wendlet::as_set(property_, file_); }
    // A string as written (UTF-8).
    const std::string& Utf8() const { return wendlet::as_string(property_, file_); }
    // A text as the system shows it: a string, or the name of a published
    // text, converted to the ANSI code page.
    std::string Text() const;

    // The published handler the value names, of the type the event needs.
    template <class Method>
    Method Handler() const;

    [[noreturn]] void Fail(std::string_view detail) const {
        throw wendlet::FormError(file_, property_.line, detail);
    }

private:
    const wendlet::FormProperty& property_;
    std::string_view file_;
    const TPublisher& publisher_;
};

// How the loader creates a member of class T and hands it its properties.
// Classes of the platform layer answer through their own LoadProperty and
// ClassName; a class from elsewhere specialises this template instead.
template <class T>
struct TPublishedClass {
    static constexpr std::string_view Name = T::ClassName;
    static bool Load(T& object, const TPropertyReader& property) { return object.LoadProperty(property); }
};

class TPublisher {
public:
    struct Member {
        std::string_view class_name;
        std::function<TComponent*(TComponent* owner)> create;
        std::function<bool(const TPropertyReader&)> load;
    };

    template <class T>
    void Publish(std::string name, T*& slot) {
        members_[std::move(name)] = Member{
            TPublishedClass<T>::Name,
            [&slot](TComponent* owner) -> TComponent* { return slot = new T(owner); },
            [&slot](const TPropertyReader& property) { return TPublishedClass<T>::Load(*slot, property); },
        };
    }

    template <auto Handler, class Form>
    void Publish(std::string name, Form* form) {
        handlers_[std::move(name)] = BindHandler<Handler>(Handler, form);
    }

    // A text defined once in code that a description may name instead of spelling it out.
    void Publish(std::string name, std::string_view text) { texts_[std::move(name)] = text; }

    const Member* FindMember(std::string_view name) const {
        auto it = members_.find(name);
        return it == members_.end() ? nullptr : &it->second;
    }
    const std::any* FindHandler(std::string_view name) const {
        auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }
    const std::string_view* FindText(std::string_view name) const {
        auto it = texts_.find(name);
        return it == texts_.end() ? nullptr : &it->second;
    }

private:
    template <auto Handler, class Form, class R, class... Args>
    static std::any BindHandler(R (Form::*)(Args...), Form* form) {
        return TMethod<R(Args...)>::template Bind<Handler>(form);
    }

    std::map<std::string, Member, std::less<>> members_;
    std::map<std::string, std::any, std::less<>> handlers_;
    std::map<std::string, std::string_view, std::less<>> texts_;
};

template <class Method>
Method TPropertyReader::Handler() const {
    const std::string& name = Identifier();
    const std::any* handler = publisher_.FindHandler(name);
    if (!handler) Fail("unknown handler '" + name + "'");
    const Method* method = std::any_cast<Method>(handler);
    if (!method) Fail("handler '" + name + "' does not fit " + property_.name);
    return *method;
}
