#pragma once
// The program's registers held in ymm registers between the points where the generated
// code's paths meet. A register is loaded from the frame (or the pool, for one the program
// never writes) when first read, kept while it is used, and written back only when a later
// slot or the pixel's store may still read it: the frame round trip per instruction was
// the generated code's longest chain.
#include <xbyak/xbyak.h>

#include <array>
#include <cstdint>
#include <functional>

class JitRegisterCache {
public:
    // Where register n lives in memory, and whether its value may still be read from the
    // point being emitted on.
    using Home = std::function<Xbyak::Address(int32_t)>;
    using Needed = std::function<bool(int32_t)>;

    JitRegisterCache(Xbyak::CodeGenerator& code, Home home, Needed needed)
        : Code(code), HomeOf(std::move(home)), NeededLater(std::move(needed))
    {
    }

    // Register n in a ymm register, loaded when it is not held yet.
    const Xbyak::Ymm& Get(int32_t n)
    {
        if (Entry* e = Find(n)) return Touch(*e);
        Entry& e = Take(n);
        Code.vmovaps(Slots[Index(e)], HomeOf(n));
        return Touch(e);
    }

    // Register n's ymm register to be written whole; its old value is not loaded.
    const Xbyak::Ymm& Define(int32_t n)
    {
        Entry* e = Find(n);
        if (!e) e = &Take(n);
        e->Dirty = true;
        return Touch(*e);
    }

    void MarkDirty(int32_t n)
    {
        if (Entry* e = Find(n)) e->Dirty = true;
    }

    // Every changed register that may still be read written home; the ymm copies stay valid.
    void WriteBack()
    {
        for (Entry& e : Entries)
            if (e.Register != 0 && e.Dirty) {
                if (NeededLater(e.Register)) Code.vmovaps(HomeOf(e.Register), Slots[Index(e)]);
                e.Dirty = false;
            }
    }

    // Written home and forgotten: before a label other paths reach, or a call that
    // clobbers every ymm register.
    void Release()
    {
        WriteBack();
        for (Entry& e : Entries) e = Entry{};
    }

private:
    struct Entry {
        int32_t Register = 0;
        bool Dirty = false;
        uint64_t Used = 0;
    };
    static constexpr size_t Count = 8;

    Xbyak::CodeGenerator& Code;
    Home HomeOf;
    Needed NeededLater;
    std::array<Entry, Count> Entries{};
    uint64_t Clock = 0;
    // ymm0..ymm4 are the emitter's scratch, ymm13..ymm15 its masks and byte constant.
    const std::array<Xbyak::Ymm, Count> Slots{Xbyak::util::ymm5,  Xbyak::util::ymm6, Xbyak::util::ymm7,
                                              Xbyak::util::ymm8,  Xbyak::util::ymm9, Xbyak::util::ymm10,
                                              Xbyak::util::ymm11, Xbyak::util::ymm12};

    size_t Index(const Entry& e) const { return static_cast<size_t>(&e - Entries.data()); }

    Entry* Find(int32_t n)
    {
        for (Entry& e : Entries)
            if (e.Register == n) return &e;
        return nullptr;
    }

    const Xbyak::Ymm& Touch(Entry& e)
    {
        e.Used = ++Clock;
        return Slots[Index(e)];
    }

    // A free entry, else the least recently used one written home.
    Entry& Take(int32_t n)
    {
        Entry* pick = &Entries[0];
        for (Entry& e : Entries) {
            if (e.Register == 0) {
                pick = &e;
                break;
            }
            if (e.Used < pick->Used) pick = &e;
        }
        if (pick->Register != 0 && pick->Dirty && NeededLater(pick->Register))
            Code.vmovaps(HomeOf(pick->Register), Slots[Index(*pick)]);
        *pick = Entry{n, false, 0};
        return *pick;
    }
};
