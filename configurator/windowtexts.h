#pragma once

#include <string_view>

// The texts of the configurator's main window that every window toolkit shows alike,
// UTF-8. An "&" marks the letter that Alt presses.

inline constexpr std::string_view kWindowExplanation =
    " Данная утилита предназначена для настройки веб-трансляции ZORIVEX. Выберите доступную "
    "камеру и перетаскиванием назначьте камеру для видеоокна на интернет-странице.";
inline constexpr std::string_view kErrorCaption = "Ошибка";
// Asked when the window closes with changes not saved yet: Да, Нет, Отмена.
inline constexpr std::string_view kSaveChangesQuestion = "Сохранить изменения?";

inline constexpr std::string_view kDoneButton = "&Готово";
inline constexpr std::string_view kSaveButton = "&Сохранить";
inline constexpr std::string_view kCancelButton = "&Отмена";
inline constexpr std::string_view kAboutButton = "О &программе...";

inline constexpr std::string_view kCameraPaneCaption = "Доступные камеры:";
inline constexpr std::string_view kPagePaneCaption = "Доступные веб-страницы:";
inline constexpr std::string_view kPropertyPaneCaption = "Свойства объектов конфигурации:";
inline constexpr std::string_view kFilterHint = "Фильтр";

// The property table's columns, and the rows of what is no applet.
inline constexpr std::string_view kPropertyColumn = "Свойство";
inline constexpr std::string_view kValueColumn = "Значение";
inline constexpr std::string_view kPagePathRow = "Путь расположения";
inline constexpr std::string_view kBoundAppletsRow = "Привязано апплетов";

// The About window: its caption, the texts of its column over the picture, and the
// maker's site that the address links to (the link shows the host alone).
inline constexpr std::string_view kAboutCaption = "О программе";
inline constexpr std::string_view kAboutProgramName = "Программа конфигурирования веб-трансляции ";
inline constexpr std::string_view kAboutVersionPrefix = "Версия ";
inline constexpr std::string_view kAboutProduct = "Продукция компании";
inline constexpr std::string_view kAboutMaker = "ОАО «ВЕЛАРИС»";
inline constexpr std::string_view kMakerAddress = "https://www.velaris.example.com";
