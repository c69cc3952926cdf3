#pragma once

// Help topic numbers: each window's help button shows its own topic.
namespace HelpTopic {
constexpr int Contents = -1;
constexpr int Activity = 200;
constexpr int PictureAssociation = 201;
constexpr int FineTune = 202;
constexpr int Management = 203;
constexpr int Naming = 204;
constexpr int PaperSize = 205;
constexpr int PictureChooser = 206;
constexpr int PrintStep = 207;
constexpr int GridStyle = 208;
constexpr int TextStyle = 209;
constexpr int Designer = 210;
constexpr int Lock = 214;
constexpr int UpdateAvailable = 215;
} // namespace HelpTopic
