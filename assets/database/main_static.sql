-- The packaged static database: the bounds of N, in the main database's settings layout.
CREATE TABLE "SettingTable"("Name" varchar primary key not null, "Value" varchar);
INSERT INTO "SettingTable"("Name", "Value") VALUES ('nlevel_minimum', '1');
INSERT INTO "SettingTable"("Name", "Value") VALUES ('nlevel_maximum', '8');
