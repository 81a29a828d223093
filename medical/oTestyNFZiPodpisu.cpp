#include "oTestyNFZiPodpisu.h"

#include <utility>

namespace qel {

TobjTestyNFZiPodpisu::TobjTestyNFZiPodpisu() = default;
TobjTestyNFZiPodpisu::~TobjTestyNFZiPodpisu() = default;

void TobjTestyNFZiPodpisu::RejestrujPowiadamianie(QelObject* sender, Powiadomienie zdarzenie)
{
    sluchacze_.push_back({sender, std::move(zdarzenie)});
}

void TobjTestyNFZiPodpisu::Powiadom()
{
    // A copy: a listener may register another one.
    const std::vector<Sluchacz> sluchacze = sluchacze_;
    for (const Sluchacz& s : sluchacze)
        if (s.zdarzenie)
            s.zdarzenie(s.sender);
}

bool TobjTestyNFZiPodpisu::PobytZakonczony()
{
    return true;
}

void TobjTestyNFZiPodpisu::AkcjaBeforeEdit(std::int64_t, std::int64_t, std::int64_t, bool, bool, int, bool,
                                           bool WykonajAfterPost, bool, const std::string& ATypDanychPE, bool)
{
    if (TestyWToku)
        return;
    if (WykonajAfterPost)
        AkcjaAfterPost(false, 0, false, false, ATypDanychPE);
}

void TobjTestyNFZiPodpisu::AkcjaBeforeDelete(std::int64_t, std::int64_t, std::int64_t, bool, bool, int, bool,
                                             const std::string& ATypDanychPE)
{
    AkcjaAfterPost(false, 0, false, false, ATypDanychPE);
}

void TobjTestyNFZiPodpisu::AkcjaAfterPost(bool, int, bool, bool, const std::string&)
{
    TestyWToku = false;
}

} // namespace qel
