#pragma once
// The hospital stay's printout opened by name over the hospital visit object
// of the test host, on the demonstration database: the discharged stay, the
// form with its arguments, a report's PDF read back as lines and a report's
// refusal.
#include "support/HostSzpitala.h"

#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "prnSzpitalnaHistoriaChoroby.h"

#include <QComboBox>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace qel::test {

// The demo's patient discharged from the ward after pneumonia.
inline constexpr const char* kWypisany = "48093024633";

inline std::vector<std::string> Pozycje(QComboBox* c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i)
        out.push_back(c->itemText(i).toStdString());
    return out;
}

class WydrukSzpitala : public HostSzpitala {
protected:
    void SetUp() override { Uruchom(Typ()); }
    virtual std::string Typ() const { return "S"; }
    void TearDown() override
    {
        ReleaseForm(forma_);
        HostSzpitala::TearDown();
    }
    // The discharged stay opened on the demo ward (its kind first set to `rodzaj`).
    std::int64_t OtworzPobyt(const std::string& rodzaj = "S")
    {
        const std::int64_t pacjent = Pacjent(kWypisany);
        const std::int64_t pobyt =
            Wartosc("SELECT POBYT FROM RUCHODDZIALOWY WHERE PACJENT = ? AND STAN = 'Z'", {Variant(pacjent)})
                .AsInteger();
        if (rodzaj != "S") {
            Transaction t(dmDataBase()->Connection());
            ExecuteSql(t, "UPDATE POBYTY SET RODZAJ = ? WHERE KLUCZ = ?", {Variant(rodzaj), Variant(pobyt)});
            t.Commit();
        }
        szpital->OtwarciePobytuOddzialu(pacjent, pobyt, jednostka, 1, false);
        return pobyt;
    }
    // The printout opened by name as the hospital's windows open it (for
    // one order when `zlecenie` is given).
    TprnSzpitalnaHistoriaChoroby& Otworz(const std::string& rodzaje = {}, int oddzial = -1, std::int64_t zlecenie = 0)
    {
        FormOptions o;
        o.masterForm = okno.get();
        o.paramObject = szpital.get();
        o.args = {Arg(rodzaje), Arg(oddzial < 0 ? jednostka : oddzial), Arg(std::string("Oddział chorób wewnętrznych")),
                  Arg(0), Arg(static_cast<int>(zlecenie))};
        ExecuteFormByName("TprnSzpitalnaHistoriaChoroby", forma_, o);
        auto* f = qobject_cast<TprnSzpitalnaHistoriaChoroby*>(forma_.data());
        if (!f)
            throw Error("the printout did not open");
        return *f;
    }
    // The text pdftotext reads from the report exported to PDF.
    std::string TekstPdf(TprnSzpitalnaHistoriaChoroby& f, const std::string& kod)
    {
        EXPECT_TRUE(f.SelectReport(kod));
        const std::string plik = PrivateTempDir() + "/" + kod + ".pdf";
        f.ExportPdf(plik);
        QProcess p;
        p.start("pdftotext", {"-layout", QString::fromStdString(plik), "-"});
        p.waitForFinished();
        std::filesystem::remove(plik);
        return p.readAllStandardOutput().toStdString();
    }
    // The trimmed non-empty lines of a text.
    static std::vector<std::string> Linie(const std::string& tekst)
    {
        std::vector<std::string> out;
        std::istringstream in(tekst);
        for (std::string l; std::getline(in, l);) {
            std::string t = Trim(l);
            // Columns of one line are joined by one space.
            std::string zwarty;
            for (char c : t)
                if (!(c == ' ' && !zwarty.empty() && zwarty.back() == ' '))
                    zwarty += c;
            if (!zwarty.empty() && zwarty != "\f")
                out.push_back(zwarty);
        }
        return out;
    }
    std::string Odmowa(TprnSzpitalnaHistoriaChoroby& f, const std::string& kod)
    {
        EXPECT_TRUE(f.SelectReport(kod));
        try {
            f.RunReport();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }

    std::vector<std::string> Prawa(TprnSzpitalnaHistoriaChoroby& f)
    {
        const TQelParamList& p = f.ActionList()->GetParams();
        return {p.ReadAsString("USERRIGHTS", "ZAKLADKA"), p.ReadAsString("USERRIGHTS", "PRAWO"),
                p.ReadAsString("USERRIGHTS", "TYPDOTYCZY")};
    }

    FormRef<TqelForm> forma_;
};

} // namespace qel::test
