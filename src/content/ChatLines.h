/*
 * Holds the chat's script as compile-time constants, so it needs no loading and can be read from
 * any file that includes it. The pointers refer to string literals, which live as long as the
 * program.
 */
#pragma once
// The chat's questions and answers, in chip order, in the voice of the character it talks with.

namespace content {

// Plain pointers instead of `std::string` are what allow the table to be `constexpr` in a header.
struct ChatLine {
    const char* quest;
    const char* answer;
};

// Index into kCharacters of the one the player chats with.
inline constexpr int kChatCharacter = 0;

inline constexpr ChatLine kChatLines[] = {
    {"Hi, Mochi!", "Hi there! So happy you came!"},
    {"What is bubble tea?", "Tea shaken with milk or fruit, poured over chewy tapioca pearls. Sip, chew, "
                            "smile. That's the whole ritual!"},
    {"Where is it from?", "Taiwan, back in the 1980s! Little tea stands started adding pearls, and then the "
                          "whole world fell in love."},
    {"What are the pearls?",
     "Tapioca starch from the cassava root, rolled into tiny balls and simmered in brown sugar syrup. Yum!"},
    {"Why is the straw so big?",
     "So the pearls can ride up with every sip! A thin straw would get them stuck."},
    {"Hot or iced?", "Iced on sunny days, hot on cosy ones. I drink both, honestly!"},
    {"Your favourite drink?", "Classic milk tea with extra pearls. I'm a simple bear!"},
    {"What is taro?", "A purple root that tastes nutty, a bit like vanilla. Taro milk tea is so pretty!"},
    {"Can I make it at home?", "Sure! Brew strong tea, cook the pearls for about 20 minutes, add milk and a "
                               "little sugar, then shake it "
                               "all over ice."},
    {"Any tea without milk?", "Lots! Fruit teas with jelly or popping pearls are fresh and light."},
    {"What are popping pearls?", "Tiny drops of juice in a thin skin. They burst in your mouth. Pop!"},
    {"How sweet should I go?", "Try half sugar first. You can always go sweeter next time!"},
    {"Do you like matcha?", "A matcha latte is my happy place. Earthy, creamy and calm."},
    {"What does boba mean?", "Another name for the pearls, and for the drink too. Say it out loud: bo-ba!"},
    {"Tips for drinking?", "Tilt your cup a little to catch the pearls, and never rush the last sip."},
};

} // namespace content
