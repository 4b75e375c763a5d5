-- placeholder
CREATE TABLE SettingTable (Name varchar PRIMARY KEY, Value varchar);
