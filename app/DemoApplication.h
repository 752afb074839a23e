#pragma once
// A small engine demo the program starts while there is no game: registers its application factory.

void registerDemoApplication();
