#pragma once
// The registry that turns the class names of the tool tables into new effect and logic objects.
//
// Every registrable class registers itself under its own name while the library loads, through a static
// member filled by its source file's static initialiser:
//
//     class Using_3 : public Effect {
//         DECLARE_RUNTIME_CLASS(Using_3)
//     public:
//         void execute(Tool* tool, bool takenParked) override;
//     };
//     IMPLEMENT_RUNTIME_CLASS(Using_3)                        // in Using_3's source file
//
//     auto* effect = RuntimeFactory::getInstance()->createByName<Effect>("Using_3");
//
// A program (or test) that relies on registrations made in the game library links it whole-archive.

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

// Makes a new object of T: what T::createRuntime() answers (new, init(), autoreleased; null when init
// fails), as an untyped pointer to its engine::Ref part, so a caller can check the family it expects.
template <class T>
class CreateDynamic {
public:
    static void* CreateDynamicClass() { return static_cast<engine::Ref*>(T::createRuntime()); }
};

class RuntimeFactory {
public:
    using Creator = void* (*)();

    // The one registry of the process, created empty on first use and never destroyed.
    static RuntimeFactory* getInstance();

    // Registers T under the name; a name already registered keeps its first class, silently.
    template <class T>
    void registRuntime(const std::string& name)
    {
        m_pCreators->emplace(name, &CreateDynamic<T>::CreateDynamicClass);
    }

    // A new autoreleased object of the class registered under the name (exact, case-sensitive), as a
    // pointer to its engine::Ref part; null for an unknown name or when the class's init() failed.
    void* getRuntimeByName(const std::string& name) const;

    // The same, typed: null also when the class is not a T (a name of the wrong family in a table).
    template <class T>
    T* createByName(const std::string& name) const
    {
        return dynamic_cast<T*>(static_cast<engine::Ref*>(getRuntimeByName(name)));
    }

    // Whether the name is registered, and how many names are.
    bool isRegistered(const std::string& name) const;
    size_t getRegisteredCount() const;

private:
    RuntimeFactory();

    std::unordered_map<std::string, Creator>* m_pCreators;
};

// Registers T under the name when built; built once per class at library load and never freed.
template <class T>
class ClassBootLoader {
public:
    explicit ClassBootLoader(const std::string& name)
    {
        RuntimeFactory::getInstance()->template registRuntime<T>(name);
    }
};

// In the class body (first, as it leaves the access public): the static creator and the registration
// record ClassName::ClassNamegd.
#define DECLARE_RUNTIME_CLASS(ClassName) \
public:                                  \
    static ClassName* createRuntime();   \
    static ClassBootLoader<ClassName>* ClassName##gd;

// In the class's source file, at namespace scope: the creator and the registration under the class's name.
#define IMPLEMENT_RUNTIME_CLASS(ClassName)      \
    ClassName* ClassName::createRuntime()       \
    {                                           \
        return engine::create(new ClassName()); \
    }                                           \
    ClassBootLoader<ClassName>* ClassName::ClassName##gd = new ClassBootLoader<ClassName>(#ClassName);
