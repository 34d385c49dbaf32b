export * from './NotificationsProvider';
export * from './NotificationCenter';
export * from './rules';
