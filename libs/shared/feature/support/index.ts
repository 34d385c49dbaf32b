// Public surface of the support feature (so far: messages of signed-out users by mail).
export * from './main/supportMail';
