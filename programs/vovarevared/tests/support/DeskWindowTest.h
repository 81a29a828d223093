#pragma once
// The common ground of the desk window tests: a database made by the
// updater's scripts (a fresh copy per test) with the test's units, users and
// rights, and the desk window with its two data modules started as the
// entry block starts them, logged in as the test's user.
#include "QelFirebird.h"
#include "QelPasswordHash.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "support/QelTempDatabase.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel::test {

// Every test database is a copy of the build's main template, made by the
// updater's scripts.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { SetDefaultSchema(DbSchema::Main); }
};

class DeskWindowTest : public ::testing::Test {
protected:
    void SetUp() override { db = std::make_unique<TempDatabase>(); }
    void TearDown() override
    {
        if (window && window->FConnected)
            window->actLogout->Execute();
        window.reset();
        SetDmSystem(nullptr);
        system.reset();
        dataBase.reset();
        if (previous)
            SetUserInteraction(previous);
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db->Db());
        Statement st(tr, sql);
        st.SetParams(params);
        st.Execute();
        tr.Commit();
    }
    void Unit(int key, const char* name, const char* aktywny)
    {
        Exec(std::string("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (?, 'R', ?, 'T', ") +
                 (aktywny ? std::string("'") + aktywny + "'" : std::string("NULL")) + ")",
             {Variant(key), Variant(std::string(name))});
    }
    void User(int key, const std::string& login)
    {
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA, CZYUZYTKOWNIK, HASLO, OSTATNIAZMHASLA)"
             " VALUES (?, 'Rejestratorka', 'Anna', ?, 'T', 'T', ?, CURRENT_TIMESTAMP)",
             {Variant(key), Variant(login), Variant(HashPassword("Haslo123"))});
        db->Db().ExecuteImmediate("GRANT QEL_USER TO USER \"" + login + "\"");
    }
    void Grant(int userKey, const std::string& tab, const std::string& right, int subject, const std::string& value)
    {
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC)"
             " VALUES (?, 'O', 'F', ?, ?, ?, ?)",
             {Variant(userKey), Variant(subject), Variant(tab), Variant(right), Variant(value)});
    }
    // Lines added to the system.ini of Start ("[PROGRAM]\nKluczSekretow=...").
    std::string iniExtra;
    // The database Start logs in to when not the test's own (a second desk's
    // program on the first one's database).
    std::string databasePath;
    void Start(const std::string& login)
    {
        const std::string ini = PrivateTempDir() + "/system.ini";
        std::ofstream(ini) << "[Przychodnia]\nSERVER NAME=" << (databasePath.empty() ? db->Path() : databasePath)
                            << "\n" << iniExtra;
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous = SetUserInteraction(interaction);
        window = std::make_unique<TprgVovarevared>();
        dataBase = std::make_unique<TdmDataBase>();
        system = std::make_unique<TdmSystem>(*dataBase);
        SetDmSystem(system.get());
        window->LoginOnFirstShow = false;
        window->FormCreate({ini});
        window->AskLogin = [login](const std::vector<DatabaseProfile>&, std::string& l, std::string& password,
                                   std::string& profile) {
            l = login;
            password = "Haslo123";
            profile = "Przychodnia";
            return true;
        };
        window->resize(1300, 740);
        window->show();
        ASSERT_TRUE(window->actLogin->Execute());
        ASSERT_TRUE(window->FConnected);
    }
    // The receptionist ANNA (501) with the unit "Rejestracja A" (12) where
    // she may make visits, the patient register and the patient Ewa
    // Zielińska (612, PESEL 80010112345, file K-100).
    void ReceptionistWithAPatient()
    {
        Unit(12, "Rejestracja A", "T");
        User(501, "ANNA");
        Grant(501, "REJESTRACJA", "WIZYTY", 12, "NEW");
        Grant(501, "MEDYCYNA", "PACJENCI", 0, "NEW");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (612, 'Zielińska', 'Ewa', "
             "'80010112345', 'K-100')");
    }
    std::vector<std::string> Units() const
    {
        std::vector<std::string> names;
        for (QAction* a : window->MenuRejestracji()->actions())
            names.push_back(a->text().toStdString());
        return names;
    }
    std::map<std::string, bool> UserStates(const std::vector<std::string>& names) const
    {
        std::map<std::string, bool> m;
        for (const std::string& n : names)
            m[n] = window->ActionList()->GetUserState(n);
        return m;
    }

    std::unique_ptr<TempDatabase> db;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous;
    std::unique_ptr<TprgVovarevared> window;
    std::unique_ptr<TdmDataBase> dataBase;
    std::unique_ptr<TdmSystem> system;
};


} // namespace qel::test
