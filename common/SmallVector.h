// A vector that keeps up to N elements inside itself and takes heap memory only beyond that.
// A model's surfaces hold three short per-point arrays each (3 or 4 points in nearly every
// surface): inline they cost no allocation at all, where std::vector would make three per surface.
// It offers the part of std::vector's interface the program uses, and compares equal to a
// std::vector with the same elements.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace moldrake {

template <typename T, size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable<T>::value, "SmallVector holds plain values");

public:
    using value_type = T;
    using size_type = size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    SmallVector() = default;
    SmallVector(std::initializer_list<T> values) { Assign(values.begin(), values.size()); }
    SmallVector(const std::vector<T>& values) { Assign(values.data(), values.size()); }
    SmallVector(const SmallVector& other) { Assign(other.data(), other.size()); }
    SmallVector(SmallVector&& other) noexcept { Take(other); }
    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) Assign(other.data(), other.size());
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) Take(other);
        return *this;
    }
    SmallVector& operator=(std::initializer_list<T> values) {
        Assign(values.begin(), values.size());
        return *this;
    }
    SmallVector& operator=(const std::vector<T>& values) {
        Assign(values.data(), values.size());
        return *this;
    }

    size_t size() const { return Size; }
    bool empty() const { return Size == 0; }
    size_t capacity() const { return Heap ? HeapCapacity : N; }
    T* data() { return Heap ? Heap.get() : Inline; }
    const T* data() const { return Heap ? Heap.get() : Inline; }
    T* begin() { return data(); }
    T* end() { return data() + Size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + Size; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[Size - 1]; }
    const T& back() const { return data()[Size - 1]; }

    void clear() { Size = 0; }
    void reserve(size_t count) { Grow(count); }
    // New elements are value-initialised (zero), as std::vector's are.
    void resize(size_t count, const T& value = T()) {
        Grow(count);
        std::fill(data() + std::min<size_t>(count, Size), data() + count, value);
        Size = uint32_t(count);
    }
    // The size set to `count` without writing the elements: for a caller that writes all of them
    // next (elements already there keep their values, new ones are unspecified).
    void resize_for_overwrite(size_t count) {
        Grow(count);
        Size = uint32_t(count);
    }
    void assign(size_t count, const T& value) {
        Size = 0;
        resize(count, value);
    }
    template <typename It, typename = std::enable_if_t<!std::is_integral<It>::value>>
    void assign(It first, It last) {
        Size = 0;
        insert(end(), first, last);
    }
    void push_back(const T& value) {
        Grow(Size + 1);
        data()[Size++] = value;
    }
    template <typename It, typename = std::enable_if_t<!std::is_integral<It>::value>>
    T* insert(const T* at, It first, It last) {
        const size_t offset = size_t(at - data());
        const size_t count = size_t(std::distance(first, last));
        Grow(Size + count);
        T* p = data() + offset;
        std::memmove(p + count, p, (Size - offset) * sizeof(T));
        std::copy(first, last, p);
        Size += uint32_t(count);
        return p;
    }
    T* insert(const T* at, std::initializer_list<T> values) { return insert(at, values.begin(), values.end()); }
    T* insert(const T* at, const T& value) {
        const T copy = value;  // may be an element of this vector
        return insert(at, &copy, &copy + 1);
    }
    void pop_back() { --Size; }
    T* erase(const T* first, const T* last) {
        T* p = data() + (first - data());
        const size_t count = size_t(last - first);
        for (T* from = p + count; from != end(); ++from) from[-std::ptrdiff_t(count)] = *from;
        Size -= uint32_t(count);
        return p;
    }
    T* erase(const T* at) { return erase(at, at + 1); }

    friend bool operator==(const SmallVector& a, const SmallVector& b) { return Equal(a, b.data(), b.size()); }
    friend bool operator!=(const SmallVector& a, const SmallVector& b) { return !(a == b); }
    friend bool operator==(const SmallVector& a, const std::vector<T>& b) { return Equal(a, b.data(), b.size()); }
    friend bool operator==(const std::vector<T>& b, const SmallVector& a) { return Equal(a, b.data(), b.size()); }
    friend bool operator!=(const SmallVector& a, const std::vector<T>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<T>& b, const SmallVector& a) { return !(a == b); }

private:
    static bool Equal(const SmallVector& a, const T* b, size_t n) {
        return a.size() == n && std::equal(a.begin(), a.end(), b);
    }

    void Assign(const T* values, size_t count) {
        Size = 0;
        Grow(count);
        if (count > 0) std::memcpy(data(), values, count * sizeof(T));
        Size = uint32_t(count);
    }

    void Grow(size_t count) {
        if (count <= capacity()) return;
        const size_t newCapacity = std::max(count, 2 * capacity());
        std::unique_ptr<T[]> bigger(new T[newCapacity]);
        if (Size > 0) std::memcpy(bigger.get(), data(), Size * sizeof(T));
        Heap = std::move(bigger);
        HeapCapacity = uint32_t(newCapacity);
    }

    void Take(SmallVector& other) {
        if (other.Heap) {
            Heap = std::move(other.Heap);
            HeapCapacity = other.HeapCapacity;
        } else {
            Heap.reset();
            if (other.Size > 0) std::memcpy(Inline, other.Inline, other.Size * sizeof(T));
        }
        Size = other.Size;
        other.Size = 0;
        other.HeapCapacity = 0;
    }

    std::unique_ptr<T[]> Heap;  // in use when the elements outgrew Inline
    uint32_t HeapCapacity = 0;
    uint32_t Size = 0;
    T Inline[N] = {};
};

}  // namespace moldrake
