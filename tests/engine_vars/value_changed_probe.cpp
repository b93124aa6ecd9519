// Counts the raises of HookValueChanged that the product code makes.
int gValueChangedRaised = 0;

extern "C" void __wrap__Z16HookValueChangedv() { ++gValueChangedRaised; }
