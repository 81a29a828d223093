/*
 * Reads an NFZ dictionaries file and refills the tables WYR_MED_KRYTERIA and WYR_MED_SLOWNIK from
 * it. GetKomunikat checks the root and binds the document, then ImportujSlowniki builds a map from
 * item code to group name in memory, and one transaction deletes and inserts the rows of both
 * tables. The map comes first because a group lists its items while an item does not name its
 * group, and KodMZ may need that name.
 */
#include "SlownikiWyrMed.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "dSystem.h"

#include <unordered_map>

namespace qel::SlownikiWyrMed {

TXMLKomunikatType* GetKomunikat(TXMLDocument& doc)
{
    const std::string root = doc.DocumentElementLocalName();
    if (root != "komunikat")
        throw Error("Plik słowników wyrobów medycznych nie jest komunikatem NFZ (element główny: \"" + root + "\")");
    // The namespace is taken from the document itself, so the binding follows whatever the root
    // declares; only the local name was checked above.
    return doc.GetDocBinding<TXMLKomunikatType>("komunikat", doc.DocumentElementNamespaceURI());
}

std::string KodMZ(const std::string& kodPrzedmiotu, const std::string& nazwaGrupy)
{
    std::string reszta = kodPrzedmiotu;
    const std::string pierwsza = CutToken(reszta, ".");
    const std::string druga = CutToken(reszta, ".");
    // A second part with a non-digit, as in "P.A1.2", falls back to the group name, as does a code
    // starting with a dot.
    if (pierwsza.empty() || druga.find_first_not_of("0123456789") != std::string::npos)
        return nazwaGrupy;
    // The number conversion drops leading zeros, so "P.011.2" and "P.11.2" both give "P.11".
    return pierwsza + "." + IntToStr(StrToIntDef(druga, 0));
}

void ImportujSlowniki(TdmSystem& system, const std::string& APlik)
{
    // An outside file: read under the safe load's limits (no DTD, no
    // entities, no network, the size cap) before anything is deleted.
    TXMLDocument doc;
    doc.LoadFromFile(APlik);
    TXMLKomunikatType* komunikat = GetKomunikat(doc);

    // The group of each item code: the first group naming it, letter case
    // not regarded.
    std::unordered_map<std::string, std::string> grupy;
    if (komunikat->HasChildElement("poz_gr_srodkow")) {
        TXMLPoz_gr_srodkowType* pozycje = komunikat->GetPoz_gr_srodkow();
        for (int i = 0; i < pozycje->Count(); ++i) {
            TXMLDane_grupyType* grupa = pozycje->Items(i);
            if (!grupa->HasChildElement("okres_grupy"))
                continue;
            TXMLOkres_grupyType* okres = grupa->GetOkres_grupy();
            const std::string nazwa = grupa->GetNazwa();
            // emplace leaves an existing key alone, which is what makes the first group win;
            // assigning by index would let the last one win.
            for (int j = 0; j < okres->Count(); ++j)
                grupy.emplace(UpperCase(okres->Items(j)->GetKod_srodka()), nazwa);
        }
    }

    ScopedProvider provider(system);
    TQelClientDataSet zapis;
    zapis.Name = "ImportSlownikowWyrMed";
    zapis.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    zapis.SetProvider(&*provider);
    try {
        system.RunTransaction([&] {
            // Both deletes run inside the transaction, so a failure on a later insert does not
            // leave the tables emptied.
            zapis.QuickExecSQL("DELETE FROM WYR_MED_KRYTERIA");
            if (komunikat->HasChildElement("slowniki")) {
                TXMLSlownikiType* slowniki = komunikat->GetSlowniki();
                for (int i = 0; i < slowniki->Count(); ++i) {
                    TXMLKryteria_medyczneType* k = slowniki->Items(i);
                    zapis.QuickExecSQL("INSERT INTO WYR_MED_KRYTERIA (KOD, NAZWA) VALUES (:kod, :nazwa)", std::string(),
                                       {Variant(std::int64_t{k->GetKod()}), Variant(k->GetNazwa())});
                }
            }
            zapis.QuickExecSQL("DELETE FROM WYR_MED_SLOWNIK");
            TXMLPoz_slowTypeList* lista = komunikat->GetPoz_slow();
            for (int i = 0; i < lista->Count(); ++i) {
                TXMLPoz_slowType* pozycja = lista->Items(i);
                if (!pozycja->HasChildElement("dane_poz"))
                    continue;
                TXMLDane_pozType* poz = pozycja->GetDane_poz();
                // Items NFZ marks "N" are not ordered.
                if (poz->GetRodzaj() == "N")
                    continue;
                const std::string kod = poz->GetKod();
                // The key must be upper-cased just as when the map was filled. An item in no group
                // passes an empty name to KodMZ.
                const auto grupa = grupy.find(UpperCase(kod));
                // Each criterion is closed by a semicolon and the text opens with one: 3 and 17
                // give ";3;17;", and an item without criteria keeps ";". ZapytanieWyrobow searches
                // for the number with both semicolons, so this form must not change alone.
                std::string kryteria = ";";
                if (poz->HasChildElement("cechy_poz")) {
                    TXMLKryteriaTypeList* kr = poz->GetCechy_poz()->GetKryteria();
                    for (int j = 0; j < kr->Count(); ++j)
                        kryteria += IntToStr(kr->Items(j)->GetKod_kryterium()) + ";";
                }
                zapis.QuickExecSQL(
                    "INSERT INTO WYR_MED_SLOWNIK (KOD_PRZEDM, KOD_MZ, NAZWA, KRYTERIA) VALUES (:kod, :mz, :nazwa, :kr)",
                    std::string(),
                    {Variant(kod), Variant(KodMZ(kod, grupa == grupy.end() ? std::string() : grupa->second)),
                     Variant(poz->GetNazwa()), Variant(kryteria)});
            }
        });
    } catch (...) {
        // The dataset is closed and detached from the provider on failure as on success, and the
        // error then goes on to the caller.
        zapis.Close();
        zapis.SetProvider(nullptr);
        throw;
    }
    zapis.Close();
    zapis.SetProvider(nullptr);
}

} // namespace qel::SlownikiWyrMed
