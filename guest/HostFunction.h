// Adapting runtime functions with natural C++ signatures to the guest calling convention:
// every argument is one 32-bit cell on the guest stack, results go to EAX or the x87 stack.
#pragma once

#include <bit>
#include <cstdint>
#include <tuple>
#include <utility>

#include "guest/GuestAddress.h"

namespace vexil::guest {

enum class ResultKind : uint8_t { None, Int, Float };

// Reads the arguments (host view of the guest stack cells) and returns the raw 32-bit result.
using Thunk = uint32_t (*)(const uint32_t* args);

struct HostFunction {
    Thunk thunk = nullptr;
    uint8_t argCount = 0;
    ResultKind result = ResultKind::None;
    const char* argMarks = "";  // per argument: '%', '#', '$', '*' for an address, '?' for a raw cell
    char resultMark = 0;        // '%', '#', '$', 0 for none, '?' for a raw cell
};

// How one C++ type crosses the boundary as a 32-bit cell. Other folders add specialisations
// for their reference types (strings, objects ...).
template <class T>
struct Cell;

template <>
struct Cell<int32_t> {
    static constexpr char mark = '%';
    static int32_t decode(uint32_t raw) { return int32_t(raw); }
    static uint32_t encode(int32_t value) { return uint32_t(value); }
};

template <>
struct Cell<float> {
    static constexpr char mark = '#';
    static float decode(uint32_t raw) { return std::bit_cast<float>(raw); }
    static uint32_t encode(float value) { return std::bit_cast<uint32_t>(value); }
};

// A raw guest value: an address or a value that compiled code passes without a declared type.
template <>
struct Cell<uint32_t> {
    static constexpr char mark = '?';
    static uint32_t decode(uint32_t raw) { return raw; }
    static uint32_t encode(uint32_t value) { return value; }
};

// The address of program data (a variable, a constant, a descriptor).
struct GuestPointer {
    GuestAddr address;
};

template <>
struct Cell<GuestPointer> {
    static constexpr char mark = '*';
    static GuestPointer decode(uint32_t raw) { return {raw}; }
    static uint32_t encode(GuestPointer value) { return value.address; }
};

template <class F>
struct FunctionTraits;

template <class R, class... Args>
struct FunctionTraits<R (*)(Args...)> {
    static constexpr uint8_t argCount = sizeof...(Args);
    static constexpr char argMarks[] = {Cell<std::decay_t<Args>>::mark..., '\0'};

    static constexpr char resultMark() {
        if constexpr (std::is_void_v<R>)
            return 0;
        else
            return Cell<R>::mark;
    }
    static constexpr ResultKind resultKind() {
        if constexpr (std::is_void_v<R>)
            return ResultKind::None;
        else if constexpr (std::is_same_v<R, float>)
            return ResultKind::Float;
        else
            return ResultKind::Int;
    }

    template <auto Fn, size_t... I>
    static uint32_t invoke(const uint32_t* args, std::index_sequence<I...>) {
        // Braced initialisation decodes the arguments left to right.
        std::tuple<std::decay_t<Args>...> decoded{Cell<std::decay_t<Args>>::decode(args[I])...};
        if constexpr (std::is_void_v<R>) {
            Fn(std::get<I>(decoded)...);
            return 0;
        } else {
            return Cell<R>::encode(Fn(std::get<I>(decoded)...));
        }
    }
};

template <auto Fn>
uint32_t thunkOf(const uint32_t* args) {
    using Traits = FunctionTraits<decltype(Fn)>;
    return Traits::template invoke<Fn>(args, std::make_index_sequence<Traits::argCount>{});
}

template <auto Fn>
constexpr HostFunction hostFunction() {
    using Traits = FunctionTraits<decltype(Fn)>;
    return HostFunction{&thunkOf<Fn>, Traits::argCount, Traits::resultKind(), Traits::argMarks, Traits::resultMark()};
}

}  // namespace vexil::guest
