// Screens of the profile feature and the route access rules.
export * from './accessRules';
export * from './useStartIntroduction';
export * from './LanguageMenu';
export * from './Login';
export * from './LoginConfirm';
export * from './AccountConfirmed';
export * from './EmailConfirm';
export * from './SignOutButton';
export * from './ProfileLink';
export * from './settings/ProfileArea';
export * from './links/PasswordConfirm';
export * from './links/PasswordDeleteConfirm';
export * from './links/EmailChangeConfirm';
export * from './links/AccountDeleteConfirm';
