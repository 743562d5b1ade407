<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CMainDlg</name>
    <message>
        <source>Рисунок купола</source>
        <translation>Canopy drawing</translation>
    </message>
    <message>
        <source>Палитра тканей</source>
        <translation>Fabric palette</translation>
    </message>
</context>
</TS>
