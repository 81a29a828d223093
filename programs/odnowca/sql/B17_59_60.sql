-- The lock rows of the prescription-number pools: one row per NFZ branch,
-- updated by a save of the branch's pools before their overlap check in the
-- same transaction, so that two workstations storing overlapping ranges of
-- one branch at once cannot both pass the check.
CREATE TABLE BLOKADY_NUMEROW_RECEPT (
  KASACHORYCH  VARCHAR(2) NOT NULL,
  CONSTRAINT PK_BLOKADY_NUMEROW_RECEPT PRIMARY KEY (KASACHORYCH)
);
COMMIT;

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.60, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
