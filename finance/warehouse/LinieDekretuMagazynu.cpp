/*
 * Turns the items of a document definition into the plain lines a warehouse posting reads, field
 * by field and in the same order. Each call builds a new vector, so an item added to the
 * definition later does not show in it.
 */
#include "LinieDekretuMagazynu.h"

namespace qel {

PostingDefinitionLine LiniaDekretuMagazynu(const TOpisPozDefDokksiegowego& p)
{
    PostingDefinitionLine l;
    l.DoKsiegowania = p.DoKsiegowania;
    l.GrupaMaterialow = p.GrupaMaterialow;
    l.PodtypyRwZw = p.PodtypyRwZw;
    l.TypWizyty = p.TypWizyty;
    l.Platnik = p.Platnik;
    l.Zaklad = p.Zaklad;
    l.TypKwoty = p.TypKwoty;
    l.Znak = p.Znak;
    l.ProcZWyr = p.ProcZWyr;
    l.TypDotyczy = p.TypDotyczy;
    l.Dotyczy = p.Dotyczy;
    l.Klucze = p.Klucze;
    return l;
}

std::vector<PostingDefinitionLine> LinieDekretuMagazynu(const TOpisDefDokksiegowego& d)
{
    std::vector<PostingDefinitionLine> r;
    r.reserve(d.Skladniki.size());
    for (const auto& p : d.Skladniki)
        r.push_back(LiniaDekretuMagazynu(*p));
    return r;
}

} // namespace qel
