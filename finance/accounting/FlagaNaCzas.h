#pragma once
// A flag of a module set for the length of a scope and given back its value
// when the scope ends, also when an exception passes.

namespace qel {

class TFlagaNaCzas {
public:
    TFlagaNaCzas(bool& flaga, bool wartosc) : flaga_(flaga), byla_(flaga) { flaga_ = wartosc; }
    ~TFlagaNaCzas() { flaga_ = byla_; }
    TFlagaNaCzas(const TFlagaNaCzas&) = delete;
    TFlagaNaCzas& operator=(const TFlagaNaCzas&) = delete;

private:
    bool& flaga_;
    bool byla_;
};

} // namespace qel
